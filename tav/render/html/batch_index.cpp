// The batch page's index: for each soil a grid of small multiples, plants by climates, each cell a
// strip of the twelve starting periods coloured by OVLR and linked to the run.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tav/render/html/best_start.h"
#include "tav/render/html/html_report.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/run_section.h"
#include "tav/render/html/season_chart.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// A strip is 12 x 9 = 108 wide in a column of 132, which leaves 24 between neighbouring climates.
constexpr double kLabelWidth = 150, kColumnWidth = 132, kSlotWidth = 9, kStripHeight = 16;
constexpr double kRowGap = 8, kHeadHeight = 30;

// Names in first-seen order.
struct Order {
    std::vector<std::string> names;
    std::map<std::string, std::size_t> index;
    std::size_t of(const std::string& name) {
        // try_emplace leaves a known name's index alone. For a new name the index is the size
        // before the push, so names[of(x)] == x holds as long as both containers change only here.
        const auto [it, added] = index.try_emplace(name, names.size());
        if (added) names.push_back(name);
        return it->second;
    }
};

std::string Shortened(const std::string& name) {
    // Long names are cut in the grid (the cell's hover text and the table carry them whole).
    if (name.size() <= 14) return name;
    // Lengths are in bytes, not characters. The cut moves back while it stands on a UTF-8
    // continuation byte, so no character is split: if a two-byte character fills bytes 12 and 13,
    // the cut goes from 13 to 12 and the character is dropped whole. The ellipsis is added after
    // that.
    std::size_t cut = 13;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + "\xE2\x80\xA6";
}

}  // namespace

void BatchPage::writeIndex(std::string& out) const {
    out += "<section class=\"index\" id=\"index\"><h2>Index: OVLR by starting period</h2>\n";
    if (runs_.empty()) {
        out += "<p class=\"note\">The batch has no runs.</p>\n</section>\n";
        return;
    }
    out +=
        "<p class=\"note\">Each cell is one run: twelve slots, one per starting period, coloured "
        "by the season's OVLR (0&#8211;2 high, 3&#8211;4 moderate, 5&#8211;6 low, 7&#8211;8 "
        "nil, 9 rapid death; hatched: 88+ ran out of time-periods; black with a white cross: "
        "99 death before reaching SUMDU); the line under a slot marks the best start. A cell "
        "links to its run";
    // The same flag picks the link target of each cell further down, so the wording and the links
    // change together.
    out += sections_ ? "'s section." : "'s row in the table.";
    out += " The table below holds the numbers.</p>\n";

    Order soils;
    for (const RunSummary& run : runs_) soils.of(run.soil);
    // Each soil gets its own figure with its own plant and climate orders, so a grid has no row or
    // column for a file that was not run on that soil.
    for (std::size_t si = 0; si < soils.names.size(); ++si) {
        const std::string& soil = soils.names[si];
        Order plants, climates;
        // Keyed by plant index, then climate index; combinations without a run have no entry and
        // stay blank. The pointers refer to elements of runs_, which this const method leaves
        // unchanged.
        std::map<std::pair<std::size_t, std::size_t>, std::vector<const RunSummary*>> cells;
        for (const RunSummary& run : runs_) {
            if (run.soil != soil) continue;
            const std::size_t pi = plants.of(run.plant);
            const std::size_t ci = climates.of(run.climate);
            cells[{pi, ci}].push_back(&run);
        }
        // Row heights: a cell holds one strip per run of its combination (a run list may repeat
        // one).
        std::vector<double> rowTop(plants.names.size() + 1);
        double y = kHeadHeight;
        for (std::size_t pi = 0; pi < plants.names.size(); ++pi) {
            // Starts at 1 and takes the fullest cell of the row. With the first row at 30, a cell
            // of two runs makes it 2 x 18 + 8 = 44 high, so the next row begins at 74.
            std::size_t most = 1;
            for (std::size_t ci = 0; ci < climates.names.size(); ++ci) {
                const auto it = cells.find({pi, ci});
                if (it != cells.end()) most = std::max(most, it->second.size());
            }
            rowTop[pi] = y;
            y += static_cast<double>(most) * (kStripHeight + 2) + kRowGap;
        }
        const double width =
            kLabelWidth + static_cast<double>(climates.names.size()) * kColumnWidth;
        const double height = y + 4;
        // Numbered from 1 by soil. It has to be unique in the page, because the pattern fills
        // below refer to it.
        const std::string id = "index-" + std::to_string(si + 1);
        std::size_t count = 0;
        // Counts runs rather than filled cells, so repeated combinations are included in the text.
        for (const auto& [key, list] : cells) count += list.size();
        const std::string alt =
            std::to_string(count) + (count == 1 ? " run" : " runs") + " on soil " + soil + ": " +
            std::to_string(plants.names.size()) + " plant file(s) by " +
            std::to_string(climates.names.size()) +
            " climate file(s); each cell shows the OVLR of the twelve starting periods. The table "
            "of runs below lists the numbers.";
        OpenFigure(out, id, "Soil " + soil + ": plants by climates");
        out += "<div class=\"index-scroll\">";
        // The opening tag is built in a string of its own so that the search below can only hit
        // this figure's class attribute.
        std::string svg;
        OpenSvg(svg, id, width, height, "OVLR by starting period, soil " + soil, alt);
        // Index grids are drawn at their own size (scrolled on screen), not scaled to the page.
        svg.replace(svg.find("class=\"chart\""), 13, "class=\"index\"");
        out += svg;
        // Takes the same id as the url(#...) fills of the slots, which look for that id followed
        // by -ranout and -death.
        SeasonPatterns(out, id);
        out += "<g class=\"heads\" font-size=\"11\">";
        for (std::size_t ci = 0; ci < climates.names.size(); ++ci) {
            const std::string& name = climates.names[ci];
            out += "<text x=\"" + Coord(kLabelWidth + static_cast<double>(ci) * kColumnWidth) +
                   "\" y=\"20\" font-weight=\"bold\"><title>" + Escape(name) + "</title>" +
                   Escape(Shortened(name)) + "</text>";
        }
        for (std::size_t pi = 0; pi < plants.names.size(); ++pi) {
            const std::string& name = plants.names[pi];
            out += "<text x=\"4\" y=\"" + Coord(rowTop[pi] + 11) +
                   "\" font-weight=\"bold\"><title>" + Escape(name) + "</title>" +
                   Escape(Shortened(name)) + "</text>";
        }
        out += "</g>\n<g class=\"cells\" font-size=\"9\">";
        for (const auto& [key, list] : cells) {
            // The key's second part is the climate and sets the column; the first is the plant and
            // sets the row.
            const double x0 = kLabelWidth + static_cast<double>(key.second) * kColumnWidth;
            double top = rowTop[key.first];
            for (const RunSummary* run : list) {
                const std::string target =
                    (sections_ ? "#run-" : "#row-") + std::to_string(run->number);
                std::string hover = "Run " + std::to_string(run->number) + ": " +
                                    RunTitle(run->plant, run->soil, run->climate) + ". ";
                out += "<a href=\"" + target + "\" class=\"cell\" data-run=\"" +
                       std::to_string(run->number) + "\">";
                // Runs without seasons to show get one plain box as large as a strip, so the grid
                // keeps its spacing. An error is named first, then perennial, then a stop, and the
                // label and the hover text follow the same order.
                if (!run->error.empty() || run->stop != RunStop::None || run->perennial) {
                    const std::string why = !run->error.empty() ? "error"
                                            : run->perennial    ? "perennial"
                                                                : "stopped";
                    hover += !run->error.empty() ? "Failed: " + run->error
                             : run->perennial    ? "Perennial: no seasons."
                                                 : std::string(StopMessage(run->stop));
                    // The hover text holds file names and error messages, so it is escaped as a
                    // whole, here and in the other branch.
                    out += "<title>" + Escape(hover) + "</title>";
                    Rect(out, x0, top, 12 * kSlotWidth, kStripHeight, "#f4f4f4", {},
                         "stroke=\"#808080\" stroke-width=\"0.6\"");
                    Text(out, x0 + 6 * kSlotWidth, top + 11.5, why, "text-anchor=\"middle\"");
                } else {
                    // best.start counts from 1, with 0 meaning no start, so the label is found at
                    // start - 1.
                    hover += run->best.start == 0
                                 ? "No start completes a season (best OVLR 9)."
                                 : "Best start " +
                                       run->labels[static_cast<std::size_t>(run->best.start - 1)] +
                                       ": OVLR " + std::to_string(run->best.ovlr) + ", LGS " +
                                       LgsText(run->best.lgs) + ".";
                    hover += " OVLR by start:";
                    for (std::size_t s = 0; s < 12; ++s) {
                        hover += " " + run->labels[s] + " " +
                                 (RanOut(run->lgs[s]) ? std::string("88+")
                                  : Died(run->lgs[s]) ? "99 (death)"
                                                      : std::to_string(run->ovlr[s]));
                    }
                    out += "<title>" + Escape(hover) + "</title>";
                    for (std::size_t s = 0; s < 12; ++s) {
                        const double x = x0 + static_cast<double>(s) * kSlotWidth;
                        const std::string fill = RanOut(run->lgs[s]) ? "url(#" + id + "-ranout)"
                                                 : Died(run->lgs[s])
                                                     ? "url(#" + id + "-death)"
                                                     : std::string(RatingFill(run->ovlr[s]));
                        Rect(out, x, top, kSlotWidth, kStripHeight, fill, {},
                             "stroke=\"#ffffff\" stroke-width=\"0.4\"");
                    }
                    // Drawn after the slots and without a fill, so their white borders do not
                    // cover the outline and their colours stay visible.
                    Rect(out, x0, top, 12 * kSlotWidth, kStripHeight, "none", {},
                         "stroke=\"#606060\" stroke-width=\"0.6\"");
                    if (run->best.start > 0) {
                        // For start 3 the mark begins 2 x 9 = 18 to the right of the strip's edge.
                        // It lies 0.5 below the strip and is 1.5 high, which just uses up the 2
                        // units left between stacked strips.
                        const double x = x0 + (run->best.start - 1) * kSlotWidth;
                        Rect(out, x, top + kStripHeight + 0.5, kSlotWidth, 1.5, "#000000", {},
                             "class=\"best\"");
                    }
                }
                out += "</a>";
                // This step must equal the height per run used for rowTop above, or repeated runs
                // would spill into the next plant's row.
                top += kStripHeight + 2;
            }
        }
        out += "</g>\n";
        CloseSvg(out);
        out += "</div>\n";
        // Uses the same text that was given to OpenSvg, so the two descriptions of the figure
        // cannot differ.
        FigureAlt(out, id, alt);
        CloseFigure(out);
    }
    out += "</section>\n";
}

}  // namespace tav::html
