/*
 * Draws the twelve starting periods as bars of season length above a row of OVLR cells, then
 * repeats the numbers in a table. WriteSeasonChart goes over the results once to build the text
 * alternative and to find the longest real season, because the scale must be fixed before a bar
 * can be placed. An LGS may be a code instead of a length, so RanOut and Died are asked before it
 * is treated as a number of periods. The sowing window comes from WindowOf both for the words and
 * for the marks, which keeps the two in step.
 */
#include "tav/render/html/season_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tav/render/html/best_start.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// Twelve steps of 70 from x 64 end the plot at x 904; the bars stand between y 40 and y 260.
constexpr double kLeft = 64, kBarStep = 70, kTop = 40, kPlotHeight = 220;

// Serves both the text alternative and the hover text. The codes are tested first because they are
// not lengths; a season that ran out is described without its OVLR.
std::string SeasonWords(float lgs, int ovlr) {
    if (RanOut(lgs)) return "88+, ran out of time-periods";
    if (Died(lgs)) return "99, death before reaching SUMDU (OVLR " + std::to_string(ovlr) + ")";
    return "LGS " + LgsText(lgs) + ", OVLR " + std::to_string(ovlr) + " (" + RatingClass(ovlr) +
           ")";
}

}  // namespace

// Values that are not finite go to FloatText. The buffer holds the longest finite float: a sign,
// 39 digits, the point, one decimal and the ending null make 43 characters.
std::string LgsText(float lgs) {
    if (!std::isfinite(lgs)) return FloatText(lgs);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(lgs));
    return buf;
}

// The result is unescaped. With two tied starts the part after the class reads "2 starts tie; the
// first, May, has LGS 3.9 periods)"; a single start gives only its LGS.
std::string BestStartText(const RunView& v) {
    const render::SowingWindow w = WindowOf(v.result);
    if (w.Empty()) return "none (every season ran out of periods or died; OVLR 9)";
    std::string text = WindowName(w, v.labels, v.result.climateKind) + " (OVLR " +
                       std::to_string(w.ovlr) + ", " + RatingClass(w.ovlr) + "; ";
    text += w.size == 1 ? "LGS " + LgsText(w.firstLgs) + " periods)"
                        : std::to_string(w.size) + " starts tie; the first, " + v.Label(w.first) +
                              ", has LGS " + LgsText(w.firstLgs) + " periods)";
    return text;
}

void WriteSeasonChart(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    const std::string id = v.id + "-seasons";
    const render::SowingWindow window = WindowOf(r);

    std::string alt = "Sowing window: " + BestStartText(v) + ". By starting period: ";
    // Starting at 12 keeps the axis at twelve periods or more, so yOf never divides by zero.
    float longest = 12;
    for (int s = 1; s <= 12; ++s) {
        const float lgs = r.lgs[static_cast<std::size_t>(s - 1)];
        const int ovlr = r.ovlr[static_cast<std::size_t>(s - 1)];
        if (s > 1) alt += "; ";
        alt += v.Label(s) + " " + SeasonWords(lgs, ovlr);
        // Codes and values that are not finite stay out; a 99 taken as a length would squash the
        // real bars.
        if (!RanOut(lgs) && !Died(lgs) && std::isfinite(lgs)) longest = std::max(longest, lgs);
    }
    alt += ".";
    const double scaleMax = std::ceil(static_cast<double>(longest));
    // A longest season of 14.3 gives a scale of 15 and a tick of ceil(2.5) = 3; a scale of 12 is
    // ticked by 2.
    const double tick = scaleMax <= 12 ? 2 : std::ceil(scaleMax / 6);
    // The y axis of SVG points down, so a longer season gets a smaller y: on a scale of 12, an LGS
    // of 3 lies at 260 - 55 = 205.
    const auto yOf = [&](double lgs) {
        return kTop + kPlotHeight - std::clamp(lgs, 0.0, scaleMax) / scaleMax * kPlotHeight;
    };
    const double base = kTop + kPlotHeight;
    const double width = kLeft + 12 * kBarStep + 20;
    const double ovlrY = base + 30;
    const double legendY = ovlrY + 44;
    const double height = legendY + 62;

    OpenFigure(out, id, "Length of growing season (LGS) and overall LR (OVLR) by starting period");
    OpenSvg(out, id, width, height, "LGS and OVLR for each starting period", alt);
    // The fills below refer to these patterns as url(#id-ranout) and url(#id-death). The run's
    // prefix in the id keeps several charts on one page apart.
    SeasonPatterns(out, id);
    out += "<g class=\"axis\" font-size=\"11\">";
    ValueGrid(out, 0, tick, scaleMax, kLeft, kLeft + 12 * kBarStep, yOf);
    AxisTitle(out, kTop + kPlotHeight / 2, "LGS (periods)");
    Line(out, kLeft, base, kLeft + 12 * kBarStep, base, "#000000");
    out += "</g>\n<g class=\"bars\" font-size=\"11\" text-anchor=\"middle\">";
    for (int s = 1; s <= 12; ++s) {
        const float lgs = r.lgs[static_cast<std::size_t>(s - 1)];
        const int ovlr = r.ovlr[static_cast<std::size_t>(s - 1)];
        const double x = kLeft + (s - 1) * kBarStep + 10;
        const double w = kBarStep - 20;
        const double mid = x + w / 2;
        const std::string hover = "Start " + v.Label(s) + ": " + SeasonWords(lgs, ovlr);
        std::string top;
        double topY;
        // A code has no place on the scale: a season that ran out fills the whole plot height, and
        // a death is a stub of fixed height 26. Each branch must set both topY and top, which the
        // labels after it use.
        if (RanOut(lgs)) {
            topY = kTop;
            Rect(out, x, topY, w, base - topY, "url(#" + id + "-ranout)", hover,
                 "stroke=\"#404040\" stroke-width=\"0.8\" class=\"ran-out\"");
            top = "88+";
        } else if (Died(lgs)) {
            topY = base - 26;
            Rect(out, x, topY, w, 26, "url(#" + id + "-death)", hover, "class=\"death\"");
            top = "99";
        } else {
            topY = yOf(lgs);
            Rect(out, x, topY, w, base - topY, RatingFill(ovlr), hover,
                 "stroke=\"#404040\" stroke-width=\"0.5\"");
            top = LgsText(lgs);
        }
        Text(out, mid, topY - 5, top);
        // The bars are 50 wide with gaps of 20, so a band widened by 10 on the side of a neighbour
        // in the window meets that neighbour's band. For the first and last start Contains is
        // asked about 0 and 13 and must cope with them.
        if (window.Contains(s)) {
            Text(out, mid, topY - 19, "\xE2\x96\xBC", "font-weight=\"bold\" class=\"window\"");
            // The window as a band under the axis, joined across neighbouring starts.
            const double left = window.Contains(s - 1) ? x - 10 : x;
            const double right = window.Contains(s + 1) ? x + w + 10 : x + w;
            Rect(out, left, base + 2, right - left, 4, "#000000", {}, "class=\"window-band\"");
        }
        Text(out, mid, base + 16, v.Label(s), "class=\"period\" font-weight=\"bold\"");
        // The OVLR of the start, as a cell of the rating scale.
        if (RanOut(lgs)) {
            // The cell shows the code 88 in place of the stored OVLR; a death still shows its
            // OVLR.
            Rect(out, x, ovlrY, w, 20, "url(#" + id + "-ranout)", hover);
            Text(out, mid, ovlrY + 14, "88");
        } else {
            Rect(out, x, ovlrY, w, 20, RatingFill(ovlr), hover);
            Text(out, mid, ovlrY + 14, std::to_string(ovlr),
                 std::string("fill=\"") + RatingInk(ovlr) + "\"");
        }
        out += "\n";
    }
    Text(out, kLeft - 8, ovlrY + 14, "OVLR", "text-anchor=\"end\" font-weight=\"bold\"");
    Text(out, kLeft - 8, base + 16, v.periodName, "text-anchor=\"end\" font-style=\"italic\"");
    out += "</g>\n<g class=\"legend\" font-size=\"11\">";
    double lx = kLeft;
    for (const RatingClassInfo& c : kRatingClasses) {
        // Each class is represented by the colour of its highest rating.
        Rect(out, lx, legendY, 18, 14, RatingFill(c.high), {},
             "stroke=\"#808080\" stroke-width=\"0.5\"");
        Text(out, lx + 22, legendY + 11, c.label);
        lx += 112;
    }
    // Back to the left edge for the second legend row, which explains the two patterns.
    lx = kLeft;
    Rect(out, lx, legendY + 22, 18, 14, "url(#" + id + "-ranout)", {},
         "stroke=\"#404040\" stroke-width=\"0.8\"");
    Text(out, lx + 22, legendY + 33, "88+ = ran out of time-periods");
    Rect(out, lx + 224, legendY + 22, 18, 14, "url(#" + id + "-death)");
    Text(out, lx + 246, legendY + 33, "99 = death before reaching SUMDU");
    Text(out, kLeft, legendY + 54,
         "Bars: colour of the season's OVLR; OVLR row: the OVLR as the report prints it; "
         "\xE2\x96\xBC and the band under the axis: the sowing window.",
         "font-style=\"italic\" fill=\"#555555\"");
    out += "</g>\n";
    CloseSvg(out);
    FigureAlt(out, id, alt);

    out += "<table class=\"numbers\" id=\"" + id +
           "-table\"><caption>LGS and OVLR by starting period</caption>\n<thead><tr><th "
           "scope=\"col\">Starting period</th>";
    for (int s = 1; s <= 12; ++s) out += "<th scope=\"col\">" + Escape(v.Label(s)) + "</th>";
    out +=
        "</tr></thead>\n<tbody>\n<tr data-row=\"lgs\"><th scope=\"row\">LGS (no. of "
        "periods)</th>";
    // The report's one decimal; the value itself, as the data give it, in data-value.
    for (int s = 1; s <= 12; ++s) {
        // Codes bypass LgsText, whose format would add a decimal to them.
        const float lgs = r.lgs[static_cast<std::size_t>(s - 1)];
        out += "<td data-value=\"" + FloatText(lgs) + "\">" +
               (RanOut(lgs) || Died(lgs) ? FloatText(lgs) : LgsText(lgs)) + "</td>";
    }
    out += "</tr>\n<tr data-row=\"lgs-code\"><th scope=\"row\">Code</th>";
    for (int s = 1; s <= 12; ++s) {
        const float lgs = r.lgs[static_cast<std::size_t>(s - 1)];
        // The dash is a ready-made HTML entity, so this cell must not go through Escape.
        out += std::string("<td>") +
               (RanOut(lgs) ? "ran out"
                : Died(lgs) ? "death"
                            : "&#8211;") +
               "</td>";
    }
    out += "</tr>\n<tr data-row=\"ovlr\"><th scope=\"row\">OVLR</th>";
    for (int s = 1; s <= 12; ++s) {
        out += "<td>" + std::to_string(r.ovlr[static_cast<std::size_t>(s - 1)]) + "</td>";
    }
    out += "</tr>\n</tbody></table>\n";
    out +=
        "<p class=\"note\">For LGSs: 88+ = ran out of time-periods; 99 = death before reaching "
        "SUMDU. Sowing window: every start whose season reaches the lowest OVLR among the starts "
        "whose LGS is neither 88 nor 99; where one start is named, it is the first of the "
        "window.</p>\n";
    CloseFigure(out);
}

}  // namespace tav::html
