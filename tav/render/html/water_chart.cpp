/*
 * Draws two panels over the same twelve periods: store, deficit and surplus in mm as lines above,
 * and water available in percent as bars below. The table kLines drives the scale, the lines and
 * the legend alike, and Values turns a key into the array of the result for both the chart and the
 * numbers table. The range of the upper panel is gathered over the three series before anything is
 * placed. Drainage, runoff and AETCF appear in the table only.
 */
#include "tav/render/html/water_chart.h"

#include <algorithm>
#include <cmath>

#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// The upper panel spans y 24 to 204 and the lower one y 240 to 320; the gap of 36 separates them.
constexpr double kLeft = 64, kStep = 70, kTop = 24, kUpperHeight = 180;
constexpr double kLowerTop = kTop + kUpperHeight + 36, kLowerHeight = 80;

// Holds plain pointers to text that must live as long as the program, as the literals in kLines
// do.
struct Series {
    const char* key;    // the row's name in the table (as the JSON results name it)
    const char* label;  // as the legend names it
    const char* colour;
    const char* dash;    // stroke-dasharray, "" for solid
    const char* marker;  // "circle", "square", "triangle"
};

// An entry added here joins the scale, the lines and the legend by itself, but its key needs a
// branch in Values, and the text alternative and the table rows are written separately. Dash and
// marker differ per line, so the lines can be told apart without colour.
constexpr Series kLines[] = {
    {"store", "Store, day 1 (mm)", kStoreColour, "", "circle"},
    {"deficit", "Deficit, last day (mm)", kDeficitColour, "6 3", "square"},
    {"surplus", "Surplus (mm)", kSurplusColour, "2 2", "triangle"},
};

// Returns a reference into r, so nothing is copied and r must outlive its use. A key that matches
// no test yields the runoff, so every new key needs its own line above the last return.
const Periods<int16_t>& Values(const PredictionResult& r, std::string_view key) {
    if (key == "store") return r.store;
    if (key == "deficit") return r.deficit;
    if (key == "surplus") return r.surplus;
    if (key == "available") return r.available;
    if (key == "drainage") return r.drainage;
    return r.runoff;
}

// Draws a shape centred on the point, with its hover text escaped here. Shapes are compared
// through string_view because == on two char pointers compares addresses. Any name other than
// "circle" or "square" gives the triangle.
void Marker(std::string& out, const char* shape, double x, double y, const char* colour,
            const std::string& hover) {
    const std::string fill = "fill=\"" + std::string(colour) + "\"";
    const std::string title = "<title>" + Escape(hover) + "</title>";
    if (std::string_view(shape) == "circle") {
        out += "<circle cx=\"" + Coord(x) + "\" cy=\"" + Coord(y) + "\" r=\"4.5\" " + fill + ">" +
               title + "</circle>";
    } else if (std::string_view(shape) == "square") {
        out += "<rect x=\"" + Coord(x - 4) + "\" y=\"" + Coord(y - 4) +
               "\" width=\"8\" height=\"8\" " + fill + ">" + title + "</rect>";
    } else {
        out += "<path d=\"M" + Coord(x) + " " + Coord(y - 5) + "L" + Coord(x + 5) + " " +
               Coord(y + 4) + "L" + Coord(x - 5) + " " + Coord(y + 4) + "Z\" " + fill + ">" +
               title + "</path>";
    }
}

}  // namespace

void WriteWaterChart(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    const std::string id = v.id + "-water";

    // The floor of 1 keeps hi above lo when all values are zero, so yOf can divide. If maxStore is
    // NaN, std::max returns its first argument, 1; the next line catches infinity.
    double lo = 0, hi = std::max(1.0, static_cast<double>(r.maxStore));
    if (!std::isfinite(hi)) hi = 1;
    for (const Series& s : kLines) {
        for (int16_t x : Values(r, s.key)) {
            // The range starts at zero and grows downwards only if a series holds a negative
            // value.
            lo = std::min(lo, static_cast<double>(x));
            hi = std::max(hi, static_cast<double>(x));
        }
    }
    // With a range of 0 to 120, a store of 60 lies at 204 - 0.5 * 180 = 114.
    const auto yOf = [&](double x) {
        return kTop + kUpperHeight - (x - lo) / (hi - lo) * kUpperHeight;
    };
    const auto xOf = [&](int p) { return kLeft + (p - 0.5) * kStep; };
    const double width = kLeft + 12 * kStep + 20;
    const double legendY = kLowerTop + kLowerHeight + 30;
    const double height = legendY + 24;

    std::string alt =
        "Water balance by period (store, deficit and surplus in mm; water available "
        "in %): ";
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        if (p > 1) alt += "; ";
        alt += v.Label(p) + " store " + std::to_string(r.store[i]) + ", deficit " +
               std::to_string(r.deficit[i]) + ", surplus " + std::to_string(r.surplus[i]) +
               ", available " + std::to_string(r.available[i]) + "%";
    }
    alt += ". Largest store " + FloatText(r.maxStore) + " mm.";

    OpenFigure(out, id, "Water balance");
    OpenSvg(out, id, width, height, "Water balance over the periods", alt);
    out += "<g class=\"axis\" font-size=\"11\">";
    const double tick = AxisTick(lo, hi);
    // Starts at the lowest multiple of the tick inside the range, so the labels stay round even
    // when lo is negative.
    ValueGrid(out, std::ceil(lo / tick) * tick, tick, hi, kLeft, kLeft + 12 * kStep, yOf);
    AxisTitle(out, kTop + kUpperHeight / 2, "mm");
    // The lower panel has a fixed scale of 0 to 100 %, so its three lines are drawn directly: 50 %
    // lies at 320 - 40 = 280.
    for (double t : {0.0, 50.0, 100.0}) {
        const double y = kLowerTop + kLowerHeight - t / 100 * kLowerHeight;
        Line(out, kLeft - 4, y, kLeft + 12 * kStep, y, "#d0d0d0", "stroke-width=\"0.6\"");
        Text(out, kLeft - 8, y + 4, std::to_string(static_cast<int>(t)) + "%",
             "text-anchor=\"end\"");
    }
    for (int p = 1; p <= 12; ++p) {
        Text(out, xOf(p), kLowerTop + kLowerHeight + 16, v.Label(p),
             "class=\"period\" text-anchor=\"middle\" font-weight=\"bold\"");
    }
    out += "</g>\n<g class=\"available\">";
    for (int p = 1; p <= 12; ++p) {
        const int pc = r.available[static_cast<std::size_t>(p - 1)];
        // Only the height is clamped, to keep the bar in its panel; the hover text gives the value
        // as it is. So 45 % is 36 high, and 130 % is drawn at the full 80 but still reads 130 %.
        // Dividing by 100.0 avoids integer division.
        const double h = std::clamp(pc, 0, 100) / 100.0 * kLowerHeight;
        Rect(out, xOf(p) - 22, kLowerTop + kLowerHeight - h, 44, h, kAvailableColour,
             v.Label(p) + ": water available " + std::to_string(pc) + "%");
    }
    out += "</g>\n";
    for (const Series& s : kLines) {
        const auto& values = Values(r, s.key);
        out += "<g class=\"" + std::string(s.key) + "\"><polyline fill=\"none\" stroke=\"" +
               s.colour + "\" stroke-width=\"2\"";
        // Looks at the first character: an empty dash means a solid line, and the attribute is
        // left out.
        if (*s.dash) out += " stroke-dasharray=\"" + std::string(s.dash) + "\"";
        out += " points=\"";
        for (int p = 1; p <= 12; ++p) {
            out += (p > 1 ? " " : "") + Coord(xOf(p)) + "," +
                   Coord(yOf(values[static_cast<std::size_t>(p - 1)]));
        }
        out += "\"/>";
        for (int p = 1; p <= 12; ++p) {
            const int x = values[static_cast<std::size_t>(p - 1)];
            // Markers follow the polyline in the output, so they are painted over it.
            Marker(out, s.marker, xOf(p), yOf(x), s.colour,
                   v.Label(p) + ": " + s.label + " " + std::to_string(x));
        }
        out += "</g>\n";
    }
    out += "<g class=\"legend\" font-size=\"11\">";
    double lx = kLeft;
    // Each entry takes 200 units, so after the three lines lx is 664, where the swatch for the
    // water available goes.
    for (const Series& s : kLines) {
        Line(out, lx, legendY, lx + 30, legendY, s.colour,
             std::string("stroke-width=\"2\"") +
                 (*s.dash ? " stroke-dasharray=\"" + std::string(s.dash) + "\"" : ""));
        Marker(out, s.marker, lx + 15, legendY, s.colour, s.label);
        Text(out, lx + 36, legendY + 4, s.label);
        lx += 200;
    }
    Rect(out, lx, legendY - 7, 30, 14, kAvailableColour);
    Text(out, lx + 36, legendY + 4, "Water available (%)");
    out += "</g>\n";
    CloseSvg(out);
    FigureAlt(out, id, alt);

    out += "<table class=\"numbers\" id=\"" + id + "-table\"><caption>Water balance by " +
           Escape(v.periodName) + "</caption>\n<thead><tr><th scope=\"col\">Item</th>";
    for (int p = 1; p <= 12; ++p) out += "<th scope=\"col\">" + Escape(v.Label(p)) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    // The key serves twice, as the row's data-row attribute and as the argument to Values, so it
    // must be one that Values knows.
    struct Row {
        const char* key;
        const char* label;
    };
    for (const Row& row :
         {Row{"store", "Store (mm)"}, Row{"deficit", "Deficit (mm)"},
          Row{"surplus", "Surplus (mm)"}, Row{"available", "Water available (% of demand)"},
          Row{"drainage", "Drained depth (cm)"}, Row{"runoff", "Runoff (mm)"}}) {
        out += "<tr data-row=\"" + std::string(row.key) + "\"><th scope=\"row\">" + row.label +
               "</th>";
        for (int16_t x : Values(r, row.key)) out += "<td>" + std::to_string(x) + "</td>";
        out += "</tr>\n";
    }
    // AETCF is written apart from the loop because its values are floats, while Values returns
    // arrays of int16_t.
    out += "<tr data-row=\"aetcf\"><th scope=\"row\">AETCF</th>";
    for (float x : r.aetcf) out += "<td>" + FloatText(x) + "</td>";
    out += "</tr>\n</tbody></table>\n";
    CloseFigure(out);
}

}  // namespace tav::html
