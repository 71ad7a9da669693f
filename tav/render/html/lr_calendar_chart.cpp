/*
 * Draws a run's limitation ratings as an SVG grid of 12 periods with a legend, and repeats the
 * numbers in an HTML table below it. WriteLrCalendarChart first asks GlrSetter for the factor
 * behind each period's GLR and keeps the answers in one array; the alternative text, the frames,
 * the hover texts and the last table row read that array, so they agree. The list of placed rows
 * is likewise built once and gives chart and table the same order. Output is appended to the
 * caller's string in document order, so the opening and closing calls must stay paired around
 * their contents.
 */
#include "tav/render/html/lr_calendar_chart.h"

#include <array>
#include <vector>

#include "tav/render/html/factor_labels.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/palette.h"
#include "tav/render/html/svg.h"

namespace tav::html {

namespace {

// The rows in the order of the report's prediction page, in its groups; 0 ends a group.
constexpr std::array<int, 20> kRowOrder = {12, 18, 0, 1,  0,  14, 0,  15, 16, 17,
                                           0,  24, 0, 19, 20, 21, 22, 0,  13, 23};
// The rows a GLR can be traced to, in order of preference: where several hold its value, the first
// one here is named. Factor 24 comes last although its row is drawn above 19 to 22, so if 19 and
// 24 both hold 6 under a GLR of 6, it is 19 that gets the frame.
constexpr std::array<int, 10> kGlrRows = {1, 14, 15, 16, 17, 19, 20, 21, 22, 24};

constexpr double kLabelWidth = 220, kCellWidth = 62, kCellHeight = 22, kGroupGap = 6;
constexpr double kHeadHeight = 30;

// Decides only how a row's label looks: rows missing from kGlrRows (12, 13, 18 and 23) are written
// in grey italics.
bool EntersGlr(int f) {
    for (int g : kGlrRows) {
        if (g == f) return true;
    }
    return false;
}

// Factors index the array by their own number, while periods count from 1 and are shifted here.
int Cell(const PredictionResult& r, int f, int p) {
    return r.lr[static_cast<std::size_t>(f)][static_cast<std::size_t>(p - 1)];
}

// With a factor of 0 or less, row 23 shows dots in place of its ratings, in the chart and in the
// table.
bool QualityBypassed(const PredictionResult& r) {
    return r.qualityFactor <= 0;
}

std::string RowLabel(const PredictionResult& r, int f) {
    if (f == 1) return "SOILGLR";
    if (f == 23) {
        if (QualityBypassed(r)) return "Quality bypassed";
        return "Quality (Reln " + std::to_string(r.qualityFactor) + ")";
    }
    return std::to_string(f) + " " + FactorName(f);
}

std::string SetterName(int f) {
    return f == 1 ? "SOILGLR" : FactorName(f);
}

}  // namespace

int GlrSetter(const PredictionResult& r, int p) {
    const int glr = r.glr[static_cast<std::size_t>(p - 1)];
    // Without this exit a GLR of 0 would match the first row with LR 0 and name a factor where
    // nothing limits.
    if (glr <= 0) return 0;
    for (int f : kGlrRows) {
        if (Cell(r, f, p) == glr) return f;
    }
    return 0;
}

void WriteLrCalendarChart(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    const std::string id = v.id + "-lr";

    // Indexed by the period itself, 1 to 12, so slot 0 stays unused.
    std::array<int, 13> setter{};
    std::string alt =
        "Limitation ratings (0 to 9) of every factor row by period; the GLR of each "
        "period and the factor that sets it: ";
    for (int p = 1; p <= 12; ++p) {
        setter[static_cast<std::size_t>(p)] = GlrSetter(r, p);
        if (p > 1) alt += "; ";
        alt += v.Label(p) + " " + std::to_string(r.glr[static_cast<std::size_t>(p - 1)]);
        const int f = setter[static_cast<std::size_t>(p)];
        alt += f == 0 ? " (no limitation)" : " (" + SetterName(f) + ")";
    }
    alt += ".";

    // Layout: the rows top down, then the GLR row apart, then the legend.
    struct Placed {
        int f;
        double y;
    };
    std::vector<Placed> rows;
    double y = kHeadHeight;
    // A row takes 22 units and a 0 adds a gap of 6: rows 12 and 18 stand at 30 and 52, and SOILGLR
    // at 80 after the first gap. After 14 rows and 6 gaps y is 374, which puts the GLR row at 390
    // and the legend at 434.
    for (int f : kRowOrder) {
        if (f == 0) {
            y += kGroupGap;
            continue;
        }
        rows.push_back({f, y});
        y += kCellHeight;
    }
    const double glrY = y + 16;
    const double legendY = glrY + kCellHeight + 22;
    const double width = kLabelWidth + 12 * kCellWidth + 16;
    const double height = legendY + 50;

    OpenFigure(out, id, "Calendar of limitation ratings (LRs) and GLRs");
    OpenSvg(out, id, width, height, "Calendar of limitation ratings by factor and period", alt);
    out += "<g class=\"heads\" font-size=\"12\" text-anchor=\"middle\">";
    for (int p = 1; p <= 12; ++p) {
        Text(out, kLabelWidth + (p - 0.5) * kCellWidth, 18, v.Label(p),
             "class=\"period\" font-weight=\"bold\"");
    }
    Text(out, kLabelWidth - 8, 18, v.periodName, "text-anchor=\"end\" font-style=\"italic\"");
    out += "</g>\n";

    // Draws one cell of a factor row or, with f = 0, of the GLR row; `top` is the upper edge of
    // the row and `lr` the rating to show, which is ignored when the cell is bypassed.
    const auto cell = [&](int f, double top, int p, int lr, bool bypassed) {
        const double x = kLabelWidth + (p - 1) * kCellWidth;
        std::string hover = RowLabel(r, f) + ", " + v.Label(p) + ": ";
        if (bypassed) {
            hover += "quality bypassed";
            Rect(out, x + 1, top + 1, kCellWidth - 2, kCellHeight - 2, "#f4f4f4", hover);
            Text(out, x + kCellWidth / 2, top + 15, ".", "text-anchor=\"middle\" fill=\"#000000\"");
            return;
        }
        // The test for 0 is needed because a period without a setter also stores 0; its GLR cell
        // would otherwise be framed.
        const bool sets = f != 0 && setter[static_cast<std::size_t>(p)] == f;
        hover += "LR " + std::to_string(lr) + " (" + RatingClass(lr) + ")";
        // The GLR row is no factor, so its hover text replaces the one begun above and names the
        // setter.
        if (f == 0)
            hover = "GLR, " + v.Label(p) + ": " + std::to_string(lr) + " (" + RatingClass(lr) +
                    ")" +
                    (setter[static_cast<std::size_t>(p)] != 0
                         ? ", set by " + SetterName(setter[static_cast<std::size_t>(p)])
                         : std::string(", no limitation"));
        if (sets) hover += "; sets the GLR";
        Rect(out, x + 1, top + 1, kCellWidth - 2, kCellHeight - 2, RatingFill(lr), hover);
        Text(out, x + kCellWidth / 2, top + 15, std::to_string(lr),
             std::string("text-anchor=\"middle\" fill=\"") + RatingInk(lr) + "\"" +
                 (f == 0 ? " font-weight=\"bold\"" : ""));
        if (sets) {
            // Strokes are centred on their outline: 3 wide at an inset of 2.5, the black frame
            // covers 1 to 4 units from the cell's edge, and the white line at 4.5 covers 4 to 5.
            // They touch without overlapping, which keeps the frame visible on dark fills too.
            Rect(out, x + 2.5, top + 2.5, kCellWidth - 5, kCellHeight - 5, "none", {},
                 "stroke=\"#000000\" stroke-width=\"3\" class=\"sets-glr\"");
            Rect(out, x + 4.5, top + 4.5, kCellWidth - 9, kCellHeight - 9, "none", {},
                 "stroke=\"#ffffff\" stroke-width=\"1\"");
        }
    };

    out += "<g class=\"rows\" font-size=\"12\">";
    for (const Placed& row : rows) {
        const bool inGlr = EntersGlr(row.f);
        Text(out, 6, row.y + 15, RowLabel(r, row.f),
             inGlr ? "" : "font-style=\"italic\" fill=\"#555555\"");
        const bool bypassed = row.f == 23 && QualityBypassed(r);
        for (int p = 1; p <= 12; ++p) cell(row.f, row.y, p, Cell(r, row.f, p), bypassed);
        out += "\n";
    }
    out += "</g>\n";
    Line(out, 4, glrY - 8, width - 4, glrY - 8, "#000000", "stroke-width=\"1.5\"");
    out += "<g class=\"glr\" font-size=\"12\">";
    Text(out, 6, glrY + 15, "GLR (greatest)", "font-weight=\"bold\"");
    for (int p = 1; p <= 12; ++p) cell(0, glrY, p, r.glr[static_cast<std::size_t>(p - 1)], false);
    out += "</g>\n";

    // Legend: the ten ratings grouped by performance class, the frame of the GLR's factor.
    out += "<g class=\"legend\" font-size=\"11\">";
    double lx = 6;
    for (const RatingClassInfo& c : kRatingClasses) {
        // Swatches are 22 wide, so the largest class, with three ratings, takes 66 of the 96 units
        // between class starts.
        for (int lr = c.low; lr <= c.high; ++lr) {
            const double x = lx + 22.0 * (lr - c.low);
            Rect(out, x, legendY, 22, 16, RatingFill(lr), "LR " + std::to_string(lr),
                 "stroke=\"#808080\" stroke-width=\"0.5\"");
            Text(out, x + 11, legendY + 12, std::to_string(lr),
                 std::string("text-anchor=\"middle\" fill=\"") + RatingInk(lr) + "\"");
        }
        Text(out, lx, legendY + 30, c.label);
        lx += 96;
    }
    lx += 4;
    Rect(out, lx, legendY, 22, 16, "#ffffff", {}, "stroke=\"#000000\" stroke-width=\"3\"");
    Text(out, lx + 28, legendY + 12, "sets the period's GLR");
    Text(out, lx, legendY + 30, "Rows in grey italics do not enter the GLR.",
         "font-style=\"italic\" fill=\"#555555\"");
    out += "</g>\n";
    CloseSvg(out);
    FigureAlt(out, id, alt);

    // The numbers.
    out += "<table class=\"numbers\" id=\"" + id + "-table\"><caption>Limitation ratings by " +
           Escape(v.periodName) + "</caption>\n<thead><tr><th scope=\"col\">Factor</th>";
    for (int p = 1; p <= 12; ++p) out += "<th scope=\"col\">" + Escape(v.Label(p)) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (const Placed& row : rows) {
        out += "<tr data-factor=\"" + std::to_string(row.f) + "\"><th scope=\"row\">" +
               Escape(RowLabel(r, row.f)) + "</th>";
        const bool bypassed = row.f == 23 && QualityBypassed(r);
        for (int p = 1; p <= 12; ++p) {
            out += "<td>" + (bypassed ? std::string(".") : std::to_string(Cell(r, row.f, p))) +
                   "</td>";
        }
        out += "</tr>\n";
    }
    out += "<tr class=\"glr\" data-row=\"glr\"><th scope=\"row\">GLR</th>";
    for (int p = 1; p <= 12; ++p) {
        out += "<td>" + std::to_string(r.glr[static_cast<std::size_t>(p - 1)]) + "</td>";
    }
    out += "</tr>\n<tr data-row=\"glr-set-by\"><th scope=\"row\">GLR set by</th>";
    for (int p = 1; p <= 12; ++p) {
        const int f = setter[static_cast<std::size_t>(p)];
        // The dash is already a character reference, so only the name goes through Escape, which
        // would turn its ampersand into text.
        out += "<td>" + (f == 0 ? std::string("&#8211;") : Escape(SetterName(f))) + "</td>";
    }
    out += "</tr>\n</tbody></table>\n";
    CloseFigure(out);
}

}  // namespace tav::html
