/*
 * Builds charts as text: each function appends one piece of SVG or HTML to the caller's string, so
 * the order of calls is the order of the markup and an opening call needs its closing one. Numbers
 * pass through Coord and visible text through Escape, while ids, colours and `extra` go in as
 * given and must already be valid markup. The suffixes added to `id` tie a chart's pieces
 * together, so two charts on a page cannot share one.
 */
#include "tav/render/html/svg.h"

#include <algorithm>
#include <cmath>

#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"

namespace tav::html {

void OpenSvg(std::string& out, const std::string& id, double width, double height,
             std::string_view title, std::string_view description) {
    out += "<svg class=\"chart\" id=\"" + id + "-svg\" viewBox=\"0 0 " + Coord(width) + " " +
           Coord(height) + "\" width=\"" + Coord(width) + "\" height=\"" + Coord(height) +
           "\" role=\"img\" aria-labelledby=\"" + id + "-title\" aria-describedby=\"" + id +
           "-desc\">";
    out += "<title id=\"" + id + "-title\">" + Escape(title) + "</title>";
    out += "<desc id=\"" + id + "-desc\">" + Escape(description) + "</desc>\n";
}

void CloseSvg(std::string& out) {
    out += "</svg>\n";
}

void SeasonPatterns(std::string& out, const std::string& id) {
    // This pattern opens the defs block and the next one closes it, so neither can be dropped
    // alone. userSpaceOnUse keeps the tiles at 6 and 8 chart units whatever the size of the shape
    // they fill.
    out += "<defs><pattern id=\"" + id +
           "-ranout\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
           "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"" +
           std::string(kRanOutFill) + "\"/><rect width=\"2\" height=\"6\" fill=\"" + kRanOutStripe +
           "\"/></pattern>";
    out += "<pattern id=\"" + id +
           "-death\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><rect width=\"8\" "
           "height=\"8\" fill=\"" +
           std::string(kDeathFill) + "\"/><path d=\"M1 1L7 7M7 1L1 7\" stroke=\"" + kDeathMark +
           "\" stroke-width=\"1.2\"/></pattern></defs>\n";
}

void Rect(std::string& out, double x, double y, double w, double h, std::string_view fill,
          std::string_view hover, std::string_view extra) {
    // x, y is the top left corner and SVG does not draw a negative height, so a bar below zero
    // must come with its upper edge and a positive height.
    out += "<rect x=\"" + Coord(x) + "\" y=\"" + Coord(y) + "\" width=\"" + Coord(w) +
           "\" height=\"" + Coord(h) + "\" fill=\"" + std::string(fill) + "\"";
    if (!extra.empty()) out += " " + std::string(extra);
    if (hover.empty()) {
        out += "/>";
    } else {
        out += "><title>" + Escape(hover) + "</title></rect>";
    }
}

void Text(std::string& out, double x, double y, std::string_view text, std::string_view extra) {
    out += "<text x=\"" + Coord(x) + "\" y=\"" + Coord(y) + "\"";
    if (!extra.empty()) out += " " + std::string(extra);
    out += ">" + Escape(text) + "</text>";
}

void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view stroke,
          std::string_view extra) {
    out += "<line x1=\"" + Coord(x1) + "\" y1=\"" + Coord(y1) + "\" x2=\"" + Coord(x2) +
           "\" y2=\"" + Coord(y2) + "\" stroke=\"" + std::string(stroke) + "\"";
    if (!extra.empty()) out += " " + std::string(extra);
    out += "/>";
}

void OpenFigure(std::string& out, const std::string& id, std::string_view heading) {
    out += "<figure class=\"chart\" id=\"" + id + "\">\n<h3>" + Escape(heading) + "</h3>\n";
}

void FigureAlt(std::string& out, const std::string& id, std::string_view alt) {
    out += "<p class=\"alt\" id=\"" + id + "-alt\">" + Escape(alt) + "</p>\n";
}

void CloseFigure(std::string& out) {
    out += "</figure>\n";
}

double AxisTick(double lo, double hi) {
    // Needs hi > lo, since equal ends give a tick of 0. For 0..180 a quarter is 45, the power of
    // ten is 10 and the tick is 5 * 10 = 50; for 0..1 the floor of 1 keeps the tick whole.
    const double step = std::max(1.0, std::pow(10.0, std::floor(std::log10((hi - lo) / 4))));
    return std::ceil((hi - lo) / 4 / step) * step;
}

void ValueGrid(std::string& out, double first, double tick, double hi, double left, double right,
               const std::function<double(double)>& yOf) {
    // Each tick is multiplied out from `first` so that rounding does not build up, and 1e-9 keeps
    // a tick that falls on hi itself.
    for (int k = 0; k <= 20 && first + k * tick <= hi + 1e-9; ++k) {
        const double t = first + k * tick;
        Line(out, left - 4, yOf(t), right, yOf(t), "#d0d0d0", "stroke-width=\"0.6\"");
        Text(out, left - 8, yOf(t) + 4, TickText(t), "text-anchor=\"end\"");
    }
}

void AxisTitle(std::string& out, double y, std::string_view title) {
    // The rotation centre is the text's own anchor, so turning it leaves it centred on y.
    Text(out, 14, y, title, "text-anchor=\"middle\" transform=\"rotate(-90 14 " + Coord(y) + ")\"");
}

}  // namespace tav::html
