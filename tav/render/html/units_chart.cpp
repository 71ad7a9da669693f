/*
 * Plots the development units of twelve periods as bars and their running total as a line on one
 * shared axis, then writes the same numbers as a table. The totals and the range lo..hi are worked
 * out first, because yOf places everything by that range. The flag sumduShown governs the SUMDU
 * level throughout: its share in the range, the dashed line, the wording of the text alternative
 * and the legend text.
 */
#include "tav/render/html/units_chart.h"

#include <algorithm>
#include <cmath>

#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

constexpr double kLeft = 64, kStep = 70, kTop = 24, kPlotHeight = 200;

}  // namespace

void WriteUnitsChart(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    const std::string id = v.id + "-units";

    std::array<long, 12> total{};
    long sum = 0;
    // Adds first and then stores the new sum: units of 10, 20, 30 give totals of 10, 30, 60. The
    // sum is a long because twelve int16_t values can add up to 393204, far beyond their own type.
    for (std::size_t i = 0; i < 12; ++i) total[i] = sum += r.du[i];
    // A perennial has no total to reach, and a SUMDU that is not finite would ruin the range and
    // with it every position.
    const bool sumduShown = !r.perennial && std::isfinite(r.sumdu);
    // These starting values keep zero inside the range, where the bars begin, and keep hi - lo at
    // 1 or more, so yOf can divide by it.
    double lo = 0, hi = 1;
    for (std::size_t i = 0; i < 12; ++i) {
        lo = std::min({lo, static_cast<double>(total[i]), static_cast<double>(r.du[i])});
        hi = std::max({hi, static_cast<double>(total[i]), static_cast<double>(r.du[i])});
    }
    if (sumduShown) {
        // Widens the range so that the line stays within the plot even when the year's total falls
        // short of SUMDU.
        lo = std::min(lo, static_cast<double>(r.sumdu));
        hi = std::max(hi, static_cast<double>(r.sumdu));
    }
    // With lo -100 and hi 300, zero lies at 224 - 100 / 400 * 200 = 174, and negative values fall
    // below it.
    const auto yOf = [&](double x) {
        return kTop + kPlotHeight - (x - lo) / (hi - lo) * kPlotHeight;
    };
    // Gives the middle of a period's column: 99 for period 1 and 869 for period 12.
    const auto xOf = [&](int p) { return kLeft + (p - 0.5) * kStep; };
    const double width = kLeft + 12 * kStep + 20;
    const double legendY = kTop + kPlotHeight + 40;
    const double height = legendY + 20;

    std::string alt = "Development units by period and their running total from the first period";
    alt += sumduShown ? ", against SUMDU " + FloatText(r.sumdu) + ": "
                      : " (perennial plant: SUMDU " + FloatText(r.sumdu) + ", no seasons): ";
    // 0 stands for "not reached", which works because periods count from 1.
    int reached = 0;
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        if (p > 1) alt += "; ";
        alt += v.Label(p) + " " + std::to_string(r.du[i]) + " (total " + std::to_string(total[i]) +
               ")";
        // The test for 0 keeps the first period that reaches SUMDU; later ones must not overwrite
        // it.
        if (sumduShown && reached == 0 && static_cast<double>(total[i]) >= r.sumdu) reached = p;
    }
    alt += ".";
    if (sumduShown) {
        alt += reached
                   ? " From the first period the total reaches SUMDU in " + v.Label(reached) + "."
                   : " From the first period the total stays below SUMDU within the year.";
    }

    OpenFigure(out, id, "Development units (DU) accumulated against SUMDU");
    OpenSvg(out, id, width, height, "Development units accumulated against SUMDU", alt);
    out += "<g class=\"axis\" font-size=\"11\">";
    const double tick = AxisTick(lo, hi);
    // The first grid line is the lowest multiple of the tick that is not below lo: with lo -30 and
    // a tick of 20, ceil(-1.5) * 20 = -20. This also puts a line on zero.
    ValueGrid(out, std::ceil(lo / tick) * tick, tick, hi, kLeft, kLeft + 12 * kStep, yOf);
    AxisTitle(out, kTop + kPlotHeight / 2, "DU");
    for (int p = 1; p <= 12; ++p) {
        Text(out, xOf(p), kTop + kPlotHeight + 16, v.Label(p),
             "class=\"period\" text-anchor=\"middle\" font-weight=\"bold\"");
    }
    out += "</g>\n<g class=\"du\">";
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        // Bars start from the zero line, so negative units hang below it. The smaller y and the
        // absolute difference are needed because an SVG rectangle cannot have a negative height.
        const double y0 = yOf(0), y1 = yOf(r.du[i]);
        Rect(out, xOf(p) - 20, std::min(y0, y1), 40, std::abs(y0 - y1), kUnitsColour,
             v.Label(p) + ": DU " + std::to_string(r.du[i]));
    }
    out += "</g>\n<g class=\"total\"><polyline fill=\"none\" stroke=\"" +
           std::string(kAccumulatedColour) + "\" stroke-width=\"2.5\" points=\"";
    for (int p = 1; p <= 12; ++p) {
        out += (p > 1 ? " " : "") + Coord(xOf(p)) + "," +
               Coord(yOf(total[static_cast<std::size_t>(p - 1)]));
    }
    out += "\"/>";
    for (int p = 1; p <= 12; ++p) {
        const long t = total[static_cast<std::size_t>(p - 1)];
        // A circle per point carries the hover text, which the single polyline cannot give for
        // each period. It is written by hand, so the text must be escaped here, unlike the text
        // passed to Rect.
        out += "<circle cx=\"" + Coord(xOf(p)) + "\" cy=\"" + Coord(yOf(t)) + "\" r=\"4\" fill=\"" +
               kAccumulatedColour + "\"><title>" +
               Escape(v.Label(p) + ": accumulated DU " + std::to_string(t)) + "</title></circle>";
    }
    out += "</g>\n";
    if (sumduShown) {
        // Safe to place only under this flag, since the range was widened for SUMDU under the same
        // condition.
        const double y = yOf(r.sumdu);
        Line(out, kLeft, y, kLeft + 12 * kStep, y, "#000000",
             "stroke-width=\"1.5\" stroke-dasharray=\"8 4\" class=\"sumdu\"");
        Text(out, kLeft + 4, y - 5, "SUMDU " + FloatText(r.sumdu), "font-size=\"11\"");
    }
    out += "<g class=\"legend\" font-size=\"11\">";
    Rect(out, kLeft, legendY - 7, 30, 14, kUnitsColour);
    Text(out, kLeft + 36, legendY + 4, "DU of the period");
    Line(out, kLeft + 170, legendY, kLeft + 200, legendY, kAccumulatedColour,
         "stroke-width=\"2.5\"");
    Text(out, kLeft + 206, legendY + 4, "accumulated DU from the first period");
    Line(out, kLeft + 440, legendY, kLeft + 470, legendY, "#000000",
         "stroke-width=\"1.5\" stroke-dasharray=\"8 4\"");
    Text(out, kLeft + 476, legendY + 4,
         sumduShown ? "SUMDU, the units the season needs" : "perennial: no SUMDU line");
    out += "</g>\n";
    CloseSvg(out);
    FigureAlt(out, id, alt);

    out += "<table class=\"numbers\" id=\"" + id +
           "-table\"><caption>Thermal and development "
           "units by " +
           Escape(v.periodName) + "</caption>\n<thead><tr><th scope=\"col\">Item</th>";
    for (int p = 1; p <= 12; ++p) out += "<th scope=\"col\">" + Escape(v.Label(p)) + "</th>";
    out += "</tr></thead>\n<tbody>\n<tr data-row=\"tu\"><th scope=\"row\">TU</th>";
    for (int16_t x : r.tu) out += "<td>" + std::to_string(x) + "</td>";
    out += "</tr>\n<tr data-row=\"du\"><th scope=\"row\">DU</th>";
    for (int16_t x : r.du) out += "<td>" + std::to_string(x) + "</td>";
    out += "</tr>\n<tr data-row=\"du-total\"><th scope=\"row\">Accumulated DU</th>";
    // Prints the same totals as the line in the chart, so the two cannot differ.
    for (long x : total) out += "<td>" + std::to_string(x) + "</td>";
    out += "</tr>\n</tbody></table>\n<p class=\"note\">SUMDU " + FloatText(r.sumdu) + "; OPTDU " +
           FloatText(r.optdu) + ".</p>\n";
    CloseFigure(out);
}

}  // namespace tav::html
