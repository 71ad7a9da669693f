// The batch page's table of runs: best start, best OVLR and its LGS of every run, sorted by best
// OVLR (ascending, ties in run order), with the OVLR of every starting period.
#include <algorithm>
#include <vector>

#include "tav/render/html/best_start.h"
#include "tav/render/html/html_report.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/run_section.h"

namespace tav::html {

// Writes the table in two passes over the runs: one in run order to settle the column heads, one
// in sorted order for the rows. A row has the same number of cells whether its run succeeded or
// not.
void BatchPage::writeTable(std::string& out) const {
    // Pointers are sorted instead of the runs, so runs_ keeps its run order for the sections that
    // render writes after the table.
    std::vector<const RunSummary*> order;
    order.reserve(runs_.size());
    for (const RunSummary& run : runs_) order.push_back(&run);
    // A run without a qualifying start holds OVLR 9 by default and sorts by that value. Best OVLRs
    // of 3, 9 and 3 for runs 1 to 3 give the order 1, 3, 2.
    std::stable_sort(order.begin(), order.end(), [](const RunSummary* a, const RunSummary* b) {
        return a->best.ovlr < b->best.ovlr;
    });

    // The start columns carry the period labels when every run has the same ones.
    // (Failed runs have no labels of their own and do not count.)
    const RunSummary* first = nullptr;
    bool sameLabels = true;
    for (const RunSummary& run : runs_) {
        if (!run.error.empty()) continue;
        if (first == nullptr) first = &run;
        sameLabels = sameLabels && run.labels == first->labels;
    }
    // When every run failed, or there are none, first is still null; clearing the flag here keeps
    // the heading loop from dereferencing it.
    sameLabels = sameLabels && first != nullptr;

    out +=
        "<section class=\"table\" id=\"runs\"><h2>Runs by best OVLR</h2>\n<p class=\"note\">Best "
        "start: the lowest OVLR among the starts whose LGS is neither 88 (ran out of "
        "time-periods) nor 99 (death before reaching SUMDU), the earliest on a tie; OVLR 9 and "
        "no start when there is none. Sorted by best OVLR, ties in run order.</p>\n";
    out +=
        "<table class=\"runs\" id=\"runs-table\"><caption>Best start of every run</caption>\n"
        "<thead><tr><th scope=\"col\">Run</th><th scope=\"col\">Plant</th><th "
        "scope=\"col\">Soil</th><th scope=\"col\">Climate</th><th scope=\"col\">Best "
        "start</th><th scope=\"col\">Best OVLR</th><th scope=\"col\">LGS</th>";
    for (std::size_t s = 0; s < 12; ++s) {
        // The hover title gives the period's number even when the heading shows its label.
        out += "<th scope=\"col\" title=\"OVLR of starting period " + std::to_string(s + 1) +
               "\">" + Escape(sameLabels ? first->labels[s] : std::to_string(s + 1)) + "</th>";
    }
    out += "<th scope=\"col\">Note</th></tr></thead>\n<tbody>\n";
    for (const RunSummary* run : order) {
        const std::string n = std::to_string(run->number);
        // The number is a link only when the page has sections, because the target "run-N" is the
        // id of a run's section.
        out += "<tr id=\"row-" + n + "\" data-run=\"" + n + "\"><td>" +
               (sections_ ? "<a href=\"#run-" + n + "\">" + n + "</a>" : n) +
               "</td><td class=\"name\">" + Escape(run->plant) + "</td><td class=\"name\">" +
               Escape(run->soil) + "</td><td class=\"name\">" + Escape(run->climate) + "</td>";
        // The same test as HasSeasons, with the error added: a failed run's summary keeps stop at
        // None and perennial at false, and would otherwise pass as having seasons.
        const bool seasons = run->error.empty() && run->stop == RunStop::None && !run->perennial;
        // Starts count from 1 and labels from 0, so start 3 reads labels[2]. Start 0 must not
        // reach the subtraction.
        if (run->best.start > 0) {
            out += "<td data-start=\"" + std::to_string(run->best.start) + "\">" +
                   Escape(run->labels[static_cast<std::size_t>(run->best.start - 1)]) +
                   "</td><td>" + std::to_string(run->best.ovlr) + "</td><td>" +
                   FloatText(run->best.lgs) + "</td>";
        } else {
            out += "<td data-start=\"0\">&#8211;</td><td>" + std::to_string(run->best.ovlr) +
                   "</td><td>&#8211;</td>";
        }
        for (std::size_t s = 0; s < 12; ++s) {
            if (!seasons) {
                // Empty cells are still written so that the note stays in its own column.
                out += "<td></td>";
            } else if (RanOut(run->lgs[s])) {
                out += "<td class=\"ran-out\" title=\"88+ ran out of time-periods\">" +
                       std::to_string(run->ovlr[s]) + "</td>";
            } else if (Died(run->lgs[s])) {
                out += "<td class=\"death\" title=\"99 death before reaching SUMDU\">" +
                       std::to_string(run->ovlr[s]) + "</td>";
            } else {
                out += "<td>" + std::to_string(run->ovlr[s]) + "</td>";
            }
        }
        // The first matching reason wins. The test for start 0 comes last because failed, stopped
        // and perennial runs also have start 0 and need their more precise note.
        std::string note;
        if (!run->error.empty()) {
            note = "error: " + run->error;
        } else if (run->stop != RunStop::None) {
            note = StopMessage(run->stop);
        } else if (run->perennial) {
            note = "perennial: no seasons";
        } else if (run->best.start == 0) {
            note = "no start completes a season";
        }
        out += "<td class=\"name\">" + Escape(note) + "</td></tr>\n";
    }
    out += "</tbody></table>\n</section>\n";
}

}  // namespace tav::html
