/*
 * Draws the eleven soil factor ratings as horizontal bars on a fixed scale of 0 to 9, with the
 * SOILGLR as a twelfth bar below a rule, then lists site values and ratings in a table. Bars, text
 * alternative and table all read the same stored ratings, factor f at index f - 1. The SOILGLR is
 * taken from the result and not worked out again here. Nothing depends on the climate results,
 * which is why the run section can draw this chart for stopped runs too.
 */
#include "tav/render/html/soil_chart.h"

#include <algorithm>

#include "tav/render/html/factor_labels.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// A rating of 9 ends at 240 + 9 * 64 = 816; the 60 units added to the width beyond that hold the
// number after the bar.
constexpr double kLabelWidth = 240, kUnit = 64, kRowHeight = 22, kTop = 26;

std::string SiteValue(const PredictionResult& r, int f) {
    // Factor 11 has one value for each of two horizons, so it is read from the texture fields
    // instead of soilValue.
    if (f == 11) return "A " + FloatText(r.textureA) + ", B " + FloatText(r.textureB);
    return FloatText(r.soilValue[static_cast<std::size_t>(f - 1)]);
}

}  // namespace

void WriteSoilChart(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    const std::string id = v.id + "-soil";
    const double width = kLabelWidth + 9 * kUnit + 60;
    // Eleven rows end at 26 + 11 * 22 = 268, and the gap of 10 puts the SOILGLR bar at 278, with
    // the rule between them at 274.
    const double glrY = kTop + 11 * kRowHeight + 10;
    const double height = glrY + kRowHeight + 34;

    std::string alt = "Limitation ratings of the soil factors: ";
    for (int f = 1; f <= 11; ++f) {
        if (f > 1) alt += "; ";
        alt += FactorName(f) + " " + std::to_string(r.soilLr[static_cast<std::size_t>(f - 1)]);
    }
    alt += ". SOILGLR " + std::to_string(r.soilGlr) + " (" + RatingClass(r.soilGlr) + ").";

    OpenFigure(out, id, "Soil factor ratings");
    OpenSvg(out, id, width, height, "Limitation ratings of the soil factors", alt);
    out += "<g class=\"axis\" font-size=\"11\" text-anchor=\"middle\">";
    for (int t = 0; t <= 9; ++t) {
        const double x = kLabelWidth + t * kUnit;
        // The grid lines run on through the SOILGLR row, so that its bar can be read on the same
        // scale.
        Line(out, x, kTop - 4, x, glrY + kRowHeight, "#d0d0d0", "stroke-width=\"0.6\"");
        Text(out, x, kTop - 8, std::to_string(t));
    }
    out += "</g>\n<g class=\"bars\" font-size=\"12\">";
    const auto bar = [&](const std::string& label, double y, int lr, const std::string& hover,
                         bool bold) {
        Text(out, 6, y + 15, label, bold ? "font-weight=\"bold\"" : "");
        // Only the length is limited to the scale; the number printed beside the bar is the rating
        // as stored. A rating of 4 gives a bar of 256 with its number at 240 + 256 + 6 = 502.
        const double w = std::max(0, std::min(lr, 9)) * kUnit;
        // A rating of 0 would have no width, so it gets a sliver of 3 that can still be seen and
        // pointed at.
        Rect(out, kLabelWidth, y + 2, w > 0 ? w : 3, kRowHeight - 4, RatingFill(lr), hover,
             "stroke=\"#404040\" stroke-width=\"0.5\"");
        Text(out, kLabelWidth + (w > 0 ? w : 3) + 6, y + 15, std::to_string(lr));
    };
    for (int f = 1; f <= 11; ++f) {
        const int lr = r.soilLr[static_cast<std::size_t>(f - 1)];
        bar(std::to_string(f) + " " + FactorName(f), kTop + (f - 1) * kRowHeight, lr,
            FactorName(f) + ": site value " + SiteValue(r, f) + ", LR " + std::to_string(lr) +
                " (" + RatingClass(lr) + ")",
            false);
    }
    Line(out, 4, glrY - 4, width - 4, glrY - 4, "#000000", "stroke-width=\"1.2\"");
    bar("SOILGLR (greatest)", glrY, r.soilGlr,
        "SOILGLR " + std::to_string(r.soilGlr) + " (" + RatingClass(r.soilGlr) + ")", true);
    Text(out, kLabelWidth, height - 8, "Limitation rating (0 = no limitation, 9 = rapid death)",
         "font-size=\"11\" font-style=\"italic\" fill=\"#555555\"");
    out += "</g>\n";
    CloseSvg(out);
    FigureAlt(out, id, alt);

    out += "<table class=\"numbers\" id=\"" + id +
           "-table\"><caption>Soil site values and "
           "ratings</caption>\n<thead><tr><th scope=\"col\">Factor</th><th scope=\"col\">Site "
           "value</th><th scope=\"col\">LR</th></tr></thead>\n<tbody>\n";
    for (int f = 1; f <= 11; ++f) {
        out += "<tr data-factor=\"" + std::to_string(f) + "\"><th scope=\"row\">" +
               Escape(FactorCatalogueText(f)) + "</th><td>" + SiteValue(r, f) + "</td><td>" +
               std::to_string(r.soilLr[static_cast<std::size_t>(f - 1)]) + "</td></tr>\n";
    }
    // The SOILGLR has no site value of its own; the empty cell keeps its rating in the third
    // column.
    out += "<tr data-row=\"soil-glr\"><th scope=\"row\">SOILGLR</th><td></td><td>" +
           std::to_string(r.soilGlr) + "</td></tr>\n</tbody></table>\n";
    out += "<p class=\"note\">Depth (factor 4) as % of NLD. Vertical depths: horizon A " +
           FloatText(r.depthA) + " cm, horizon B " + FloatText(r.depthB) + " cm, layer I " +
           FloatText(r.depthI) + " cm.</p>\n";
    CloseFigure(out);
}

}  // namespace tav::html
