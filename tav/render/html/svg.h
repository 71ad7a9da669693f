// Small pieces of SVG and of the figure around each chart.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tav::html {

// Opens a chart's <svg> of the given size (user units, scaled to the page width) with its <title>
// and <desc>, the text alternative; `id` is unique in the page.
void OpenSvg(std::string& out, const std::string& id, double width, double height,
             std::string_view title, std::string_view description);
void CloseSvg(std::string& out);

// The two season-code patterns of a chart, `<id>-ranout` (hatched) and `<id>-death` (black with a
// white cross), in a <defs> block.
void SeasonPatterns(std::string& out, const std::string& id);

// A rectangle; `hover` (escaped here) becomes its <title>, shown when the pointer rests on it.
void Rect(std::string& out, double x, double y, double w, double h, std::string_view fill,
          std::string_view hover = {}, std::string_view extra = {});
// Text (escaped here) at x, y; `extra` holds further attributes (already safe).
void Text(std::string& out, double x, double y, std::string_view text, std::string_view extra = {});
void Line(std::string& out, double x1, double y1, double x2, double y2, std::string_view stroke,
          std::string_view extra = {});

// The tick of a value axis over lo..hi: about four steps of a whole multiple of a power of ten.
double AxisTick(double lo, double hi);
// The value axis's grid lines and labels at first, first + tick, ... up to hi, across the plot
// from x `left` to `right`; `yOf` places a value. A counted loop: at most 21 ticks, whatever the
// values.
void ValueGrid(std::string& out, double first, double tick, double hi, double left, double right,
               const std::function<double(double)>& yOf);
// The value axis's title, turned to read upwards at the left edge, centred on height `y`.
void AxisTitle(std::string& out, double y, std::string_view title);

// The figure of one chart: heading, the SVG (written by `svg`), the text alternative and the table
// of its numbers. OpenFigure writes up to the SVG; CloseFigure the rest after the table.
void OpenFigure(std::string& out, const std::string& id, std::string_view heading);
void FigureAlt(std::string& out, const std::string& id, std::string_view alt);
void CloseFigure(std::string& out);

}  // namespace tav::html
