// Checks shared by the tests of whole roads through the suite: run lists, context files and the
// layout of the prediction page that the last-lines extract relies on.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e::suite {

// A run-list line: the three names in columns 1-12, 15-26 and 29-40.
inline std::string RunLine(std::string plant, std::string soil, std::string climate) {
    plant.resize(14, ' ');
    soil.resize(14, ' ');
    climate.resize(12, ' ');
    return plant + soil + climate;
}

// The lines of a text whose lines end in CR LF (or LF); a last line without an end counts too.
inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
        from = end + 1;
    }
    return result;
}

inline std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

inline bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The text of a file name as a report line shows it: trailing blanks dropped.
inline std::string Bare(std::string name) {
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The "PLANT file: ... SOIL file: ... CLIMATE file: ..." line of a report (columns 4, 46, 86).
inline std::string FileNamesLine(const std::string& plant, const std::string& soil,
                                 const std::string& climate) {
    std::string line = "   PLANT file: " + Bare(plant);
    line.resize(45, ' ');
    line += "SOIL file: " + Bare(soil);
    line.resize(85, ' ');
    return line + "CLIMATE file: " + Bare(climate);
}

// Checks every prediction page of a report (a report file, a batch output file or a printer file
// in mode FULL or PREDICN): after the line "THE PREDICTION " come 3 lines (blank, file names,
// blank), 28 lines from the LR calendar title to the blank line after its last rule, and 14 lines
// from the second blank line before the GLR calendar to the legend of the LGS rows. Perennial
// plants have no LGS rows: their page ends with the notice after the GLR row. Returns "" when every
// page holds, else the first fault; `pages` receives the number of prediction pages.
inline std::string CheckPredictionPages(const std::string& report, int* pages = nullptr) {
    const std::vector<std::string> ln = TextLines(report);
    const std::string rule(120, '-');
    int found = 0;
    for (std::size_t i = 0; i < ln.size(); ++i) {
        if (ln[i] != "THE PREDICTION ") continue;
        ++found;
        auto at = [&](std::size_t k) -> std::string {
            return i + k < ln.size() ? ln[i + k] : "<end>";
        };
        auto fault = [&](std::size_t k, const std::string& what) {
            return "prediction page " + std::to_string(found) + ", line " + std::to_string(k) +
                   " after its title: expected " + what + ", found [" + at(k) + "]";
        };
        if (!at(1).empty()) return fault(1, "a blank line");
        if (!StartsWith(at(2), "   PLANT file: ")) return fault(2, "the file names");
        if (!at(3).empty()) return fault(3, "a blank line");
        if (at(4).find("Calendar of limitation ratings (LRs 0-9, . = 0)") == std::string::npos)
            return fault(4, "the LR calendar title");
        if (!StartsWith(at(10), rule)) return fault(10, "the first rule");
        if (!StartsWith(at(11), "   Fact12.")) return fault(11, "factor row 12");
        if (!StartsWith(at(28), "   Fact13.")) return fault(28, "factor row 13");
        if (!StartsWith(at(30), rule)) return fault(30, "the last rule");
        if (!at(31).empty()) return fault(31, "the blank line after the last rule");
        if (!at(32).empty()) return fault(32, "the second blank line");
        if (at(33).find("Calendar of Greatest Limitation Ratings (GLRs)") == std::string::npos)
            return fault(33, "the GLR calendar title");
        if (!at(34).empty()) return fault(34, "a blank line");
        if (!StartsWith(at(36), "   GLRs")) return fault(36, "the GLR row");
        if (!at(37).empty()) return fault(37, "a blank line");
        if (StartsWith(at(38), "      Plant treated as perennial")) continue;
        if (at(38).find("Length of Growing Season (LGS)") == std::string::npos)
            return fault(38, "the LGS title");
        if (at(39) != "     ") return fault(39, "the five-blank line");
        if (at(40) != at(35)) return fault(40, "the period heading again");
        if (!at(41).empty()) return fault(41, "a blank line");
        if (!StartsWith(at(42), "   LGS (no. of periods)") || at(42).size() != 23 + 12 * 8)
            return fault(42, "the LGS row of 12 fields");
        if (!at(43).empty()) return fault(43, "a blank line");
        if (!StartsWith(at(44), "   OVLR")) return fault(44, "the OVLR row");
        if (at(45).find("For LGSs:  88+ = ran out of time-periods") == std::string::npos)
            return fault(45, "the legend");
    }
    if (pages) *pages = found;
    return "";
}

// The screen line of the batch loop for one run: "PLANT - ", then the soil and the climate in the
// next print zones.
inline std::string PlantScreenLine(const std::string& plant, const std::string& soil,
                                   const std::string& climate) {
    std::string line = "PLANT - " + Bare(plant);
    line.resize(28, ' ');
    line += "SOIL - " + Bare(soil);
    line.resize(56, ' ');
    return line + "CLIMATE - " + Bare(climate);
}

// The rows of all screens of a transcript that begin with `prefix`, in order.
inline std::vector<std::string> ScreenRows(const std::string& transcript,
                                           const std::string& prefix) {
    std::vector<std::string> rows;
    for (const auto& screen : Screens(transcript))
        for (const std::string& row : screen)
            if (StartsWith(row, prefix)) rows.push_back(row);
    return rows;
}

}  // namespace tav::e2e::suite
