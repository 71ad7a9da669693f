// The sowing window of a prediction: every start whose season reaches the best OVLR, where a
// season counts only when it neither ran out of periods (LGS 88) nor died (LGS 99). A tie is the
// rule rather than the exception (a winter crop that rates alike from every start), so the window,
// not the first start, is the answer. Plain functions over the twelve LGS and OVLR of a run or a
// map cell; no dependencies beyond the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav::render {

struct SowingWindow {
    int ovlr = 9;            // the best OVLR; 9 when no start qualifies
    std::uint16_t mask = 0;  // start j (1 to 12, the file's column) sets bit j - 1
    int size = 0;            // starts in the window, 0 to 12
    int first = 0;           // the earliest start of the window (1 to 12), 0 for none
    float firstLgs = 0;      // the LGS of that start (0 for none)

    bool Empty() const { return size == 0; }
    bool Contains(int start) const {
        return start >= 1 && start <= 12 && (mask >> (start - 1) & 1u) != 0;
    }
    // The window's starts, 1 to 12, earliest first.
    std::vector<int> Starts() const {
        std::vector<int> s;
        for (int j = 1; j <= 12; ++j)
            if (Contains(j)) s.push_back(j);
        return s;
    }
};

// True for the season codes: 88 (ran out of periods) and 99 (death).
inline bool IsCodedSeason(float lgs) {
    return lgs == 88.0f || lgs == 99.0f;
}

// The window of twelve seasons, indexed by start - 1. `Ovlr` is any integer type.
template <class Ovlr>
SowingWindow SowingWindowOf(const std::array<float, 12>& lgs, const std::array<Ovlr, 12>& ovlr) {
    SowingWindow w;
    bool found = false;
    for (std::size_t s = 0; s < 12; ++s) {
        if (IsCodedSeason(lgs[s])) continue;
        const int o = static_cast<int>(ovlr[s]);
        if (!found || o < w.ovlr) {
            w = SowingWindow{};
            w.ovlr = o;
            w.first = static_cast<int>(s) + 1;
            w.firstLgs = lgs[s];
            found = true;
        }
        if (o == w.ovlr) {
            w.mask = static_cast<std::uint16_t>(w.mask | (1u << s));
            ++w.size;
        }
    }
    return w;
}

// The period of the year (1 to 12 for months, 1 to 36 ten-day periods, 1 to 52 weeks) that a
// climate file's period label names: "Jan" ... "Dec" (any case, blanks around ignored) or the
// period number; 0 when the label names none of these.
inline int PeriodOfYearFromLabel(std::string_view label, int periodsPerYear) {
    while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    if (label.empty()) return 0;
    static constexpr const char* kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    if (periodsPerYear == 12 && label.size() == 3) {
        for (int m = 0; m < 12; ++m) {
            bool same = true;
            for (std::size_t i = 0; i < 3; ++i) {
                char c = label[i];
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                same = same && c == kMonths[m][i];
            }
            if (same) return m + 1;
        }
    }
    int n = 0;
    for (const char c : label) {
        if (c < '0' || c > '9' || n > 1000) return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= periodsPerYear ? n : 0;
}

// The window named for a reader: "any start" when every start is in it, "no season" when none
// is, else its runs of consecutive starts by their labels, "May-Jun", "Mar, May-Jun". With
// `cyclic` (twelve months: December runs on into January) a run may wrap round the end,
// "Nov-Feb". Labels are used without the blanks around them.
inline std::string WindowText(const SowingWindow& w, const std::array<std::string, 12>& labels,
                              bool cyclic) {
    if (w.size == 12) return "any start";
    if (w.size == 0) return "no season";
    auto in = [&](int j) { return w.Contains((j - 1) % 12 + 1); };
    auto name = [&](int j) {
        std::string_view s = labels[static_cast<std::size_t>((j - 1) % 12)];
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return std::string(s);
    };
    // Start the walk at a start that follows a gap, so a wrapping run is read whole.
    int from = 1;
    if (cyclic)
        while (!(in(from) && !in(from == 1 ? 12 : from - 1))) ++from;
    std::string text;
    const int end = cyclic ? from + 12 : 13;
    for (int j = from; j < end;) {
        if (!in(j)) {
            ++j;
            continue;
        }
        int k = j;
        while (k + 1 < end && in(k + 1)) ++k;
        if (!text.empty()) text += ", ";
        text += name(j);
        if (k > j) text += "-" + name(k);
        j = k + 1;
    }
    return text;
}

}  // namespace tav::render
