// The batch page's index: for each soil a grid of small multiples, plants by climates, each cell a
// strip of the twelve starting periods coloured by OVLR, the sowing window marked under it and the
// cell linked to the run; every climate's column has the axis of its periods.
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

// Sizes in the SVG's own units. Twelve slots of 9 fill 108 of a column's 132, so 24 stay free
// between the strips of neighbouring climates.
constexpr double kLabelWidth = 150, kColumnWidth = 132, kSlotWidth = 9, kStripHeight = 16;
constexpr double kRowGap = 8, kHeadHeight = 44;
// Tested after each cell, so the buffer can pass 65536 bytes by the length of one cell before it
// goes out.
constexpr std::size_t kFlushAt = 1 << 16;

// Indices in first-seen order.
struct Order {
    // items[k] is the item whose index is k, and the map is its inverse. Both grow together in Of,
    // so the indices have no gaps and can address parallel vectors.
    std::vector<std::uint32_t> items;
    std::map<std::uint32_t, std::size_t> index;
    std::size_t Of(std::uint32_t item) {
        // The new index is the size before the push, and an item already known keeps the one it
        // has: the items 7, 3, 7 give 0, 1, 0.
        const auto [it, added] = index.try_emplace(item, items.size());
        if (added) items.push_back(item);
        return it->second;
    }
};

// The limit counts bytes, not characters. A longer name keeps at most its first 13 bytes and gets
// an ellipsis.
std::string Shortened(const std::string& name) {
    // Long names are cut in the grid (the cell's hover text and the table carry them whole).
    if (name.size() <= 14) return name;
    // A UTF-8 character must not be split. While the byte at the cut is a continuation byte
    // (binary 10xxxxxx) the cut moves back, so a two-byte character in bytes 12 and 13 moves it to
    // 12 and is dropped whole.
    std::size_t cut = 13;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + "\xE2\x80\xA6";
}

// A label short enough for the axis: months by their first three letters, numbers whole.
std::string AxisLabel(const std::string& label) {
    // "June" becomes "Jun"; "May" and the period number "12" stay as they are.
    return label.size() <= 3 ? label : label.substr(0, 3);
}

}  // namespace

// Appends to the caller's buffer and hands it to the sink whenever it grows large. What is left at
// the end stays in the buffer, so the caller has to go on with the same one for the bytes to keep
// their order.
void BatchPage::WriteIndex(std::string& out, const PageSink& sink) const {
    out += "<section class=\"index\" id=\"index\"><h2>Index: OVLR by starting period</h2>\n";
    if (runs_.empty()) {
        out += "<p class=\"note\">The batch has no runs.</p>\n</section>\n";
        return;
    }
    out +=
        "<p class=\"note\">Each cell is one run: twelve slots, one per starting period (the axis "
        "above each column names them), coloured by the season's OVLR (0&#8211;2 high, "
        "3&#8211;4 moderate, 5&#8211;6 low, 7&#8211;8 nil, 9 rapid death; hatched: 88+ ran out of "
        "time-periods; black with a white cross: 99 death before reaching SUMDU); the line under "
        "the slots marks the sowing window, every start that reaches the best OVLR. A cell links "
        "to its run";
    // Tested in the same order as in LinkOf, pages before sections, so that the sentence names the
    // place the cells really link to.
    out += pages_ ? "'s own page." : sections_ ? "'s section." : "'s row in the table.";
    out += " The table below holds the numbers.</p>\n";

    // The runs of each soil, in run order.
    Order soils;
    // Parallel to soils.items: bySoil[si] holds the run indices of the soil numbered si.
    std::vector<std::vector<std::uint32_t>> bySoil;
    for (std::uint32_t i = 0; i < runs_.size(); ++i) {
        const std::size_t si = soils.Of(runs_[i].soil);
        // Of gives either a known index or the next free one, so si equals the size just when the
        // soil is new and one more list is enough.
        if (si == bySoil.size()) bySoil.emplace_back();
        bySoil[si].push_back(i);
    }
    for (std::size_t si = 0; si < soils.items.size(); ++si) {
        const std::string& soil = names_[soils.items[si]];
        Order plants, climates;
        // Keyed by plant row and climate column. A combination without a run has no entry and
        // leaves its place in the grid blank.
        std::map<std::pair<std::size_t, std::size_t>, std::vector<std::uint32_t>> cells;
        // The labels of each climate's column: those of its first run with seasons.
        std::vector<const Periods<std::string>*> axis;
        for (const std::uint32_t i : bySoil[si]) {
            const Brief& run = runs_[i];
            const std::size_t pi = plants.Of(run.plant);
            const std::size_t ci = climates.Of(run.climate);
            if (ci == axis.size()) axis.push_back(nullptr);
            // A run that did not fail supplies the labels, whether it is rated or not. Failed runs
            // carry plain numbers for labels and are passed over. If every run of the climate
            // failed, the pointer stays null and the column gets no axis.
            if (!axis[ci] && run.error == 0) axis[ci] = &LabelsOf(run);
            cells[{pi, ci}].push_back(i);
        }
        // Row heights: a cell holds one strip per run of its combination (a run list may repeat
        // one).
        std::vector<double> rowTop(plants.items.size() + 1);
        // The first row begins under the heading band, which holds the climate names and the
        // period axis.
        double y = kHeadHeight;
        for (std::size_t pi = 0; pi < plants.items.size(); ++pi) {
            // The fullest cell sets the height of the whole row, so that repeated runs in one
            // column do not run into the next plant. With two runs in a cell the row takes 2 * (16
            // + 3) + 8 = 46, and a first row at 44 puts the second at 90.
            std::size_t most = 1;
            for (std::size_t ci = 0; ci < climates.items.size(); ++ci) {
                const auto it = cells.find({pi, ci});
                if (it != cells.end()) most = std::max(most, it->second.size());
            }
            rowTop[pi] = y;
            y += static_cast<double>(most) * (kStripHeight + 3) + kRowGap;
        }
        const double width =
            kLabelWidth + static_cast<double>(climates.items.size()) * kColumnWidth;
        const double height = y + 4;
        // Counted per soil, from "index-1". The fills below refer to patterns by this prefix, so
        // it has to differ between the grids that share the page.
        const std::string id = "index-" + std::to_string(si + 1);
        const std::size_t count = bySoil[si].size();
        const std::string alt =
            std::to_string(count) + (count == 1 ? " run" : " runs") + " on soil " + soil + ": " +
            std::to_string(plants.items.size()) + " plant file(s) by " +
            std::to_string(climates.items.size()) +
            " climate file(s); each cell shows the OVLR of the twelve starting periods and the "
            "sowing window. The table of runs below lists the numbers.";
        OpenFigure(out, id, "Soil " + soil + ": plants by climates");
        out += "<div class=\"index-scroll\">";
        // Built apart from the page so that the search below meets this drawing's class attribute
        // and not one written earlier. OpenSvg has to write class="chart" (the 13 characters
        // replaced): if it were not found, replace would throw std::out_of_range.
        std::string svg;
        OpenSvg(svg, id, width, height, "OVLR by starting period, soil " + soil, alt);
        // Index grids are drawn at their own size (scrolled on screen), not scaled to the page.
        svg.replace(svg.find("class=\"chart\""), 13, "class=\"index\"");
        out += svg;
        // Takes the same id as the fills "url(#index-1-ranout)" and "url(#index-1-death)" used in
        // the cells, so the two have to change together.
        SeasonPatterns(out, id);
        out += "<g class=\"heads\" font-size=\"11\">";
        for (std::size_t ci = 0; ci < climates.items.size(); ++ci) {
            const std::string& name = names_[climates.items[ci]];
            const double x0 = kLabelWidth + static_cast<double>(ci) * kColumnWidth;
            out += "<text x=\"" + Coord(x0) + "\" y=\"16\" font-weight=\"bold\"><title>" +
                   Escape(name) + "</title>" + Escape(Shortened(name)) + "</text>";
            // The period axis: a tick per start, a label every third one.
            if (!axis[ci]) continue;
            out += "<g class=\"period-axis\" font-size=\"7.5\" fill=\"#333333\">";
            // Ticks stand at the left edge of their slots, from y 40 to 43. Labels go to slots 0,
            // 3, 6 and 9, which gives each 27 units of room instead of 9.
            for (std::size_t s = 0; s < 12; ++s) {
                const double x = x0 + static_cast<double>(s) * kSlotWidth;
                Line(out, x, kHeadHeight - 4, x, kHeadHeight - 1, "#808080");
                if (s % 3 == 0)
                    out += "<text x=\"" + Coord(x) + "\" y=\"" + Coord(kHeadHeight - 7) +
                           "\" class=\"period\">" + Escape(AxisLabel((*axis[ci])[s])) + "</text>";
            }
            out += "</g>";
        }
        for (std::size_t pi = 0; pi < plants.items.size(); ++pi) {
            const std::string& name = names_[plants.items[pi]];
            // The baseline lies 11 below the row's top, which puts the name beside the first strip
            // even when the row holds several.
            out += "<text x=\"4\" y=\"" + Coord(rowTop[pi] + 11) +
                   "\" font-weight=\"bold\"><title>" + Escape(name) + "</title>" +
                   Escape(Shortened(name)) + "</text>";
        }
        out += "</g>\n<g class=\"cells\" font-size=\"9\">";
        // The map's order draws the grid row by row, and the climates within a row from left to
        // right.
        for (const auto& [key, list] : cells) {
            const double x0 = kLabelWidth + static_cast<double>(key.second) * kColumnWidth;
            // Moves down by one strip after each run, so runs of the same combination stand under
            // one another in run order.
            double top = rowTop[key.first];
            for (const std::uint32_t i : list) {
                const Brief& run = runs_[i];
                const Periods<std::string>& labels = LabelsOf(run);
                // Runs are stored from 0 and shown from 1. LinkOf adds the same 1.
                const std::string number = std::to_string(i + 1);
                const std::string target = LinkOf(i);
                std::string hover =
                    "Run " + number + ": " +
                    RunTitle(names_[run.plant], names_[run.soil], names_[run.climate]) + ". ";
                out += "<a href=\"" + Escape(target) + "\" class=\"cell\" data-run=\"" + number +
                       "\">";
                // A run without a rating has no slots to colour. It gets one box as wide as the
                // twelve slots, 108, with a word in it and the reason in the hover text. An error
                // is named before anything else, then a perennial plant, then an early stop.
                if (!run.Rated()) {
                    const std::string why = run.error != 0  ? "error"
                                            : run.perennial ? "perennial"
                                                            : "stopped";
                    // Brief::error counts from 1, with 0 for no error, hence the subtraction.
                    hover += run.error != 0  ? "Failed: " + errors_[run.error - 1]
                             : run.perennial ? std::string("Perennial: no seasons to rate.")
                                             : std::string(StopMessage(run.end));
                    out += "<title>" + Escape(hover) + "</title>";
                    Rect(out, x0, top, 12 * kSlotWidth, kStripHeight, "#f4f4f4", {},
                         "stroke=\"#808080\" stroke-width=\"0.6\"");
                    Text(out, x0 + 6 * kSlotWidth, top + 11.5, why, "text-anchor=\"middle\"");
                } else {
                    const render::SowingWindow w = SowingWindowFor(run);
                    // A rated run can still have an empty window, when none of its starts
                    // completes a season.
                    hover += w.Empty() ? "No start completes a season (best OVLR 9)."
                                       : "Sowing window " + WindowName(w, labels, run.kind) +
                                             ": OVLR " + std::to_string(w.ovlr) + ".";
                    hover += " OVLR by start:";
                    for (std::size_t s = 0; s < 12; ++s) {
                        // Bit s of the masks belongs to start s + 1. The codes are tested before
                        // the OVLR is shown, so a start that ran out or died is named by its code
                        // and not by a number.
                        hover += " " + labels[s] + " " +
                                 ((run.ranOut >> s & 1u) ? std::string("88+")
                                  : (run.died >> s & 1u) ? "99 (death)"
                                                         : std::to_string(run.ovlr[s]));
                    }
                    out += "<title>" + Escape(hover) + "</title>";
                    for (std::size_t s = 0; s < 12; ++s) {
                        const double x = x0 + static_cast<double>(s) * kSlotWidth;
                        // The same tests in the same order as in the hover text, so colour and
                        // words agree for each start.
                        const std::string fill = (run.ranOut >> s & 1u) ? "url(#" + id + "-ranout)"
                                                 : (run.died >> s & 1u)
                                                     ? "url(#" + id + "-death)"
                                                     : std::string(RatingFill(run.ovlr[s]));
                        Rect(out, x, top, kSlotWidth, kStripHeight, fill, {},
                             "stroke=\"#ffffff\" stroke-width=\"0.4\"");
                    }
                    // Drawn after the slots because SVG paints later shapes on top; their white
                    // edges would otherwise cover the outline.
                    Rect(out, x0, top, 12 * kSlotWidth, kStripHeight, "none", {},
                         "stroke=\"#606060\" stroke-width=\"0.6\"");
                    // Contains takes the start as 1 to 12, while the slots are placed from 0. The
                    // mark runs from 16.5 to 18.3 below the strip's top and so stays inside the
                    // pitch of 19, clear of the strip beneath.
                    for (int s = 1; s <= 12; ++s) {
                        if (!w.Contains(s)) continue;
                        const double x = x0 + (s - 1) * kSlotWidth;
                        Rect(out, x, top + kStripHeight + 0.5, kSlotWidth, 1.8, "#000000", {},
                             "class=\"window\"");
                    }
                }
                out += "</a>";
                top += kStripHeight + 3;
                // The buffer may go out in the middle of the drawing, as nothing written is
                // changed later. It is cleared as soon as the sink returns, so the sink must have
                // used or copied the bytes by then.
                if (out.size() >= kFlushAt) {
                    sink(out);
                    out.clear();
                }
            }
        }
        out += "</g>\n";
        CloseSvg(out);
        out += "</div>\n";
        FigureAlt(out, id, alt);
        CloseFigure(out);
    }
    out += "</section>\n";
}

}  // namespace tav::html
