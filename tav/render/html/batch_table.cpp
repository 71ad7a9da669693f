// The batch page's table of runs: the sowing window, best OVLR and LGS of the window's first start
// of every run, with the OVLR of every starting period. The rated runs come first, by best OVLR
// (ties in run order); the runs without a rating follow apart: perennial plants ("perennial: no
// seasons to rate"), then the runs stopped by their soil and the runs that failed, in run order.
#include <algorithm>
#include <vector>

#include "tav/render/class_palette.h"
#include "tav/render/html/best_start.h"
#include "tav/render/html/html_report.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/run_section.h"
#include "tav/render/html/season_chart.h"

namespace tav::html {

namespace {

constexpr std::size_t kFlushAt = 1 << 16;

}  // namespace

// Sorts the runs, settles the headings of the start columns, then writes one row per run. The
// buffer goes to the sink between rows, and the rest is left in it for the caller.
void BatchPage::WriteTable(std::string& out, const PageSink& sink) const {
    // The order: rated runs by best OVLR (no window counts as 9), then perennials, then the rest.
    const auto rank = [&](const Brief& b) {
        // The key of a rated run is its best OVLR. The clamp keeps it below 2000, so no rated run
        // can fall among those without a rating.
        if (b.Rated()) {
            const render::SowingWindow w = SowingWindowFor(b);
            return w.Empty() ? 9 : std::clamp(w.ovlr, -1000, 1000);
        }
        // A perennial plant gets 2000 only if its run neither failed nor stopped early; otherwise
        // it joins the failed and stopped runs at 3000.
        return b.perennial && b.error == 0 && b.end == RunEnd::Complete ? 2000 : 3000;
    };
    // The key is worked out once per run and kept beside the run's index, so the sort does not
    // compute windows again.
    std::vector<std::pair<int, std::uint32_t>> order;
    order.reserve(runs_.size());
    for (std::uint32_t i = 0; i < runs_.size(); ++i) order.emplace_back(rank(runs_[i]), i);
    // The comparison looks at the key alone. The pairs go in by run index and the sort is stable,
    // so ties stay in run order: keys 3, 1, 3 for runs 1, 2, 3 give the order 2, 1, 3.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // The start columns carry the period labels when every run has the same ones.
    // (Failed runs have no labels of their own and do not count.)
    const Periods<std::string>* first = nullptr;
    // Each run's labels are compared with those of the first run that did not fail. One difference
    // is enough to turn the headings into plain numbers.
    bool sameLabels = true;
    for (const Brief& run : runs_) {
        if (run.error != 0) continue;
        if (first == nullptr) first = &LabelsOf(run);
        sameLabels = sameLabels && LabelsOf(run) == *first;
    }
    // With no runs, or with failed ones only, there is no label set to point at. This keeps the
    // headings from following a null pointer.
    sameLabels = sameLabels && first != nullptr;

    out +=
        "<section class=\"table\" id=\"runs\"><h2>Runs by best OVLR</h2>\n<p class=\"note\">Sowing "
        "window: every start whose season reaches the best OVLR, the lowest among the starts "
        "whose LGS is neither 88 (ran out of time-periods) nor 99 (death before reaching SUMDU); "
        "\"any start\" when all twelve do; OVLR 9 and no window when no start completes a season. "
        "LGS: the season of the window's first start, in periods. Sorted by best OVLR, ties in "
        "run order; the runs without a rating come after them: perennial plants, which have no "
        "seasons to rate, then runs stopped by their soil and runs that failed.</p>\n";
    out +=
        "<table class=\"runs\" id=\"runs-table\"><caption>Sowing window of every run</caption>\n"
        "<thead><tr><th scope=\"col\">Run</th><th scope=\"col\">Plant</th><th "
        "scope=\"col\">Soil</th><th scope=\"col\">Climate</th><th scope=\"col\">Sowing "
        "window</th><th scope=\"col\">Best OVLR</th><th scope=\"col\">LGS</th>";
    for (std::size_t s = 0; s < 12; ++s) {
        out += "<th scope=\"col\" title=\"OVLR of starting period " + std::to_string(s + 1) +
               "\">" + Escape(sameLabels ? (*first)[s] : std::to_string(s + 1)) + "</th>";
    }
    out += "<th scope=\"col\">Note</th></tr></thead>\n<tbody class=\"rated\">\n";
    // Set at the first run without a rating, where the second table body opens. One switch is
    // enough because the sort has put the rated runs before the others.
    bool apart = false;
    for (const auto& [key, i] : order) {
        const Brief& run = runs_[i];
        if (!run.Rated() && !apart) {
            apart = true;
            out += "</tbody>\n<tbody class=\"unrated\">\n";
        }
        const Periods<std::string>& labels = LabelsOf(run);
        const std::string n = std::to_string(i + 1);
        // Without sections or pages LinkOf would lead to this very row, so the number is then
        // written without a link.
        out += "<tr id=\"row-" + n + "\" data-run=\"" + n + "\"><td>" +
               (sections_ || pages_ ? "<a href=\"" + Escape(LinkOf(i)) + "\">" + n + "</a>" : n) +
               "</td><td class=\"name\">" + Escape(names_[run.plant]) + "</td><td class=\"name\">" +
               Escape(names_[run.soil]) + "</td><td class=\"name\">" + Escape(names_[run.climate]) +
               "</td>";
        // The window is empty for runs without a rating as well, so the next branch asks Rated()
        // to tell "no season" from "not rated".
        const render::SowingWindow w = SowingWindowFor(run);
        if (!w.Empty()) {
            // The data attributes carry plain values beside the displayed text: the window's mask,
            // its first start, and the LGS as FloatText writes it.
            out += "<td class=\"name\" data-starts=\"" + std::to_string(w.mask) +
                   "\" data-first=\"" + std::to_string(w.first) + "\">" +
                   Escape(WindowName(w, labels, run.kind)) + "</td><td>" + std::to_string(w.ovlr) +
                   "</td><td data-value=\"" + FloatText(w.firstLgs) + "\">" + LgsText(w.firstLgs) +
                   "</td>";
        } else if (run.Rated()) {
            out += "<td class=\"name\" data-starts=\"0\">no season</td><td>9</td><td>&#8211;</td>";
        } else {
            // The same condition that gives the key 2000 above, so the words match the place in
            // the order.
            const bool perennial = run.perennial && run.error == 0 && run.end == RunEnd::Complete;
            out += "<td class=\"name\" data-starts=\"0\">" +
                   std::string(perennial ? kPerennialWords : "&#8211;") +
                   "</td><td>&#8211;</td><td>&#8211;</td>";
        }
        // Contains counts starts from 1; the masks and the OVLR array count from 0, hence s and k.
        for (int s = 1; s <= 12; ++s) {
            const std::size_t k = static_cast<std::size_t>(s - 1);
            const std::string mark = w.Contains(s) ? " window" : "";
            // Empty cells keep the column count equal to the heading's.
            if (!run.Rated()) {
                out += "<td></td>";
            } else if (run.ranOut >> k & 1u) {
                // The OVLR is still printed for a start that ran out or died; the class and the
                // title tell that it does not compete for the best.
                out += "<td class=\"ran-out\" title=\"88+ ran out of time-periods\">" +
                       std::to_string(run.ovlr[k]) + "</td>";
            } else if (run.died >> k & 1u) {
                out += "<td class=\"death\" title=\"99 death before reaching SUMDU\">" +
                       std::to_string(run.ovlr[k]) + "</td>";
            } else if (w.Contains(s)) {
                out += "<td class=\"window\" title=\"in the sowing window\">" +
                       std::to_string(run.ovlr[k]) + "</td>";
            } else {
                out += "<td>" + std::to_string(run.ovlr[k]) + "</td>";
            }
        }
        std::string note;
        // The first reason that applies is taken: an error, an early stop, a perennial plant, and
        // then remarks on rated runs.
        if (run.error != 0) {
            note = "error: " + errors_[run.error - 1];
        } else if (run.end != RunEnd::Complete) {
            note = StopMessage(run.end);
        } else if (run.perennial) {
            note = kPerennialWords;
        } else if (w.Empty()) {
            note = "no start completes a season";
        } else if (w.size > 1 && w.size < 12) {
            // A single start needs no remark, and twelve already read as "any start". The first
            // start counts from 1, so a window of three starts beginning at 5 gives "3 starts tie;
            // the first is " and labels[4].
            note = std::to_string(w.size) + " starts tie; the first is " + labels[w.first - 1];
        }
        out += "<td class=\"name\">" + Escape(note) + "</td></tr>\n";
        if (out.size() >= kFlushAt) {
            sink(out);
            out.clear();
        }
    }
    // Closes whichever body is open, the rated one if no run lacked a rating.
    out += "</tbody></table>\n</section>\n";
}

}  // namespace tav::html
