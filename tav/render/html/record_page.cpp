/*
 * Turns the risk figures of a climate record into one HTML page, with a stacked bar chart, a strip
 * of yearly best ratings and a summary table for each section. RenderRecordPage opens the page,
 * runs the three writers in turn on the same string and closes it. The counts, quartiles and ranks
 * arrive ready in RecordSection; what is worked out here is the merging of years without seasons,
 * the percentages and the geometry. Bars, legend and table columns share the class order of
 * kLooks, and YearsByLook brings the counts into it.
 */
#include "tav/render/html/record_page.h"

#include <algorithm>
#include <cstdio>

#include "tav/render/class_palette.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/page_frame.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// The colours of the classes: the rating classes in the colour of their worst rating, the
// season codes and the years without seasons in their greys.
struct ClassLook {
    const char* name;
    palette::Colour colour;
};
// The position of an entry is its meaning elsewhere: YearsByLook fills its counts by the same
// index, StackedBars picks out the run-outs as number 5, and the table's headings from High to No
// seasons follow this order. A change of order has to be made in all of them.
constexpr std::array<ClassLook, 7> kLooks = {{
    {"high (OVLR 0-2)", palette::RatingColour(2)},
    {"moderate (3-4)", palette::RatingColour(4)},
    {"low (5-6)", palette::RatingColour(6)},
    {"nil (7-9)", palette::RatingColour(8)},
    {"death (LGS 99)", palette::kDeath},
    {"ran out (LGS 88)", palette::kRanOut},
    {"no seasons (stopped, perennial, error)", palette::kNoSeason},
}};

// The years of a start in each look's order.
std::array<int, 7> YearsByLook(const StartRisk& st) {
    std::array<int, 7> n{};
    // The season classes are copied by position, so their order in `counts` has to match the front
    // of kLooks; the last slot then gathers the years that were stopped, perennial or in error.
    for (std::size_t c = 0; c < kSeasonClasses; ++c) n[c] = st.counts[c];
    n[6] = st.stop + st.perennial + st.error;
    return n;
}

// A whole percentage, so 7 of 30 years gives "23%"; without years it is "0%" instead of a division
// by zero.
std::string ShareText(int count, int years) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", years > 0 ? 100.0 * count / years : 0.0);
    return buf;
}

void StackedBars(std::string& out, const std::string& id, const RecordSection& s) {
    constexpr double kLeft = 50, kBar = 40, kGap = 12, kPlot = 200, kTop = 20;
    const double width = kLeft + 12 * (kBar + kGap) + 20;
    const double height = kTop + kPlot + 40 + 22 * 4;
    // At least 1, because the scale divides by it; the alternative text still gives the true
    // number of years.
    const int years = std::max(1, s.risk.years);
    const std::string alt = "For each start, the " + std::to_string(s.risk.years) +
                            " years of the record by the class of their season.";
    OpenFigure(out, id, "Years by class for each start");
    OpenSvg(out, id, width, height, "Years by class for each start", alt);
    // SVG's y grows downwards, so 0 years lies at 220 and the full record at 20. With 40 years, 10
    // years come to 170.
    const auto yOf = [&](double v) { return kTop + kPlot - kPlot * v / years; };
    ValueGrid(out, 0, AxisTick(0, years), years, kLeft, width - 20, yOf);
    AxisTitle(out, kTop + kPlot / 2, "years");
    for (std::size_t st = 0; st < 12; ++st) {
        const double x = kLeft + kGap / 2 + static_cast<double>(st) * (kBar + kGap);
        double below = 0;
        const std::array<int, 7> n = YearsByLook(s.risk.starts[st]);
        // Stacks the classes upwards from the best, with `below` holding the years already drawn.
        // Of 40 years, 10 high ones fill 170 to 220, and 6 moderate ones then reach from 140 to
        // 170. An empty class is skipped, so it leaves no outline of zero height.
        for (std::size_t c = 0; c < kLooks.size(); ++c) {
            if (n[c] == 0) continue;
            const double top = yOf(below + n[c]);
            Rect(out, x, top, kBar, yOf(below) - top, kLooks[c].colour.hex,
                 s.startLabels[st] + ": " + std::to_string(n[c]) + " years " + kLooks[c].name,
                 // The light grey of a run-out is outlined, so that it stands out on the page.
                 c == 5 ? "stroke=\"#707070\" stroke-width=\"0.5\""
                        : "stroke=\"#ffffff\" stroke-width=\"0.5\"");
            below += n[c];
        }
        Text(out, x + kBar / 2, kTop + kPlot + 16, s.startLabels[st],
             "text-anchor=\"middle\"" +
                 std::string(s.risk.starts[st].best ? " font-weight=\"bold\"" : ""));
    }
    // Two columns filled row by row, so the seven looks need four rows, which is the 22 * 4 in the
    // height.
    for (std::size_t c = 0; c < kLooks.size(); ++c) {
        const double lx = kLeft + static_cast<double>(c % 2) * 260;
        const double ly = kTop + kPlot + 34 + static_cast<double>(c / 2) * 22;
        Rect(out, lx, ly, 14, 14, kLooks[c].colour.hex, {}, "stroke=\"#555555\"");
        Text(out, lx + 20, ly + 12, kLooks[c].name);
    }
    CloseSvg(out);
    FigureAlt(out, id, alt);
    CloseFigure(out);
}

void BestStrip(std::string& out, const std::string& id, const RecordSection& s) {
    constexpr double kLeft = 10, kCell = 24, kTop = 10, kHigh = 30;
    const auto n = static_cast<double>(s.risk.byYear.size());
    // Room for one cell is kept when the record has no years, so the picture still has a usable
    // width.
    const double width = kLeft * 2 + std::max(1.0, n) * kCell;
    const double height = kTop + kHigh + 40;
    const std::string alt =
        "The best OVLR of each year (the lowest among its seasons that ended), " +
        std::to_string(s.firstYear) + " to " + std::to_string(s.lastYear) + ".";
    OpenFigure(out, id, "Best OVLR year by year");
    OpenSvg(out, id, width, height, "Best OVLR year by year", alt);
    for (std::size_t i = 0; i < s.risk.byYear.size(); ++i) {
        const YearBest& y = s.risk.byYear[i];
        const double x = kLeft + static_cast<double>(i) * kCell;
        // `start` counts from 1 and is read only when the year has a best OVLR; a year without one
        // gets the grey of no season and no number.
        const std::string hover = std::to_string(y.year) + ": " +
                                  (y.ovlr ? "best OVLR " + std::to_string(*y.ovlr) + " from " +
                                                s.startLabels[static_cast<std::size_t>(y.start - 1)]
                                          : std::string("no season that ended"));
        const char* fill = y.ovlr ? palette::RatingColour(*y.ovlr).hex : palette::kNoSeason.hex;
        Rect(out, x, kTop, kCell, kHigh, fill, hover, "stroke=\"#ffffff\" stroke-width=\"0.5\"");
        if (y.ovlr)
            Text(out, x + kCell / 2, kTop + 20, std::to_string(*y.ovlr),
                 "text-anchor=\"middle\" fill=\"" + std::string(palette::RatingInk(*y.ovlr).hex) +
                     "\"");
        // Every fifth year and the last one are labelled, since a cell of 24 units is narrow for a
        // year: twelve years get labels at positions 0, 5, 10 and 11.
        if (i % 5 == 0 || i + 1 == s.risk.byYear.size())
            Text(out, x + kCell / 2, kTop + kHigh + 16, std::to_string(y.year),
                 "text-anchor=\"middle\" font-size=\"10\"");
    }
    CloseSvg(out);
    FigureAlt(out, id, alt);
    CloseFigure(out);
}

void SummaryTable(std::string& out, const std::string& id, const RecordSection& s) {
    out += "<table class=\"numbers\" id=\"" + id +
           "\"><caption>Years by class for each start</caption>\n<thead><tr>";
    for (const char* h : {"Start", "Years", "High", "Moderate", "Low", "Nil", "Death", "Ran out",
                          "No seasons", "LGS median", "LGS quartiles", "High share", "Rank"})
        out += std::string("<th scope=\"col\">") + h + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t st = 0; st < 12; ++st) {
        const StartRisk& r = s.risk.starts[st];
        out += std::string("<tr") + (r.best ? " class=\"best\"" : "") + "><th scope=\"row\">" +
               Escape(s.startLabels[st]) + (r.best ? " (best)" : "") + "</th>";
        out += "<td>" + std::to_string(s.risk.years) + "</td>";
        // These seven cells fall under the headings from High to No seasons.
        for (const int n : YearsByLook(r)) out += "<td>" + std::to_string(n) + "</td>";
        out += "<td>" + (r.lgsMedian ? FloatText(*r.lgsMedian) : "&#8211;") + "</td>";
        // The third quartile is read whenever the first is there, so the two must be set together.
        out += "<td>" +
               (r.lgsQ1 ? FloatText(*r.lgsQ1) + " &#8211; " + FloatText(*r.lgsQ3)
                        : std::string("&#8211;")) +
               "</td>";
        // The share is taken of the whole record, years without seasons included, and not just of
        // the seasons that ended.
        out += "<td>" + ShareText(r.High(), s.risk.years) + "</td>";
        out += "<td>" + std::to_string(r.rank) + "</td></tr>\n";
    }
    out += "</tbody></table>\n";
}

}  // namespace

std::string RenderRecordPage(std::string_view record, const std::vector<RecordSection>& sections) {
    std::string out;
    // The title is passed as it is because OpenPage escapes it; the heading below is built here
    // and needs its own Escape.
    OpenPage(out, "Climate record " + std::string(record));
    out += "<h1>Climate record " + Escape(record) + "</h1>\n";
    out +=
        "<p class=\"note\">Each year of the record is one prediction from a fresh state. A "
        "season is high with OVLR 0-2, moderate 3-4, low 5-6, nil 7-9; LGS 99 is a death and 88 "
        "a season that ran out of periods. The best start is the one with the most high years "
        "(every start that ties with it).</p>\n";
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const RecordSection& s = sections[i];
        // Numbered by position, so that the ids of charts and tables stay distinct even when two
        // sections have the same plant, soil and station.
        const std::string id = "record-" + std::to_string(i + 1);
        out += "<section id=\"" + id + "\">\n<h2>" + Escape(s.plant) + " on " + Escape(s.soil) +
               " at " + Escape(s.station) + ", " + std::to_string(s.firstYear) + " to " +
               std::to_string(s.lastYear) + "</h2>\n";
        StackedBars(out, id + "-classes", s);
        BestStrip(out, id + "-best", s);
        SummaryTable(out, id + "-table", s);
        out += "</section>\n";
    }
    ClosePage(out);
    return out;
}

}  // namespace tav::html
