/*
 * Writes the fixed start and end of an HTML page into a string that the caller fills in between.
 * OpenPage has to come first and ClosePage last, because the body and html elements that the one
 * opens are closed by the other. The style sheet goes into the head itself, so the page needs no
 * separate style file. Its selectors rely on the class names that the section and chart writers
 * put on their elements, so a class has to be renamed in both places.
 */
#include "tav/render/html/page_frame.h"

#include "tav/render/html/html_text.h"

namespace tav::html {

namespace {

// Screen and print (A4 landscape): charts scale to the page width, each chart and table is kept
// on one page where it fits, and every run starts a new page.
constexpr const char* kStyle = R"(
@page { size: A4 landscape; margin: 10mm; }
html { background: #ffffff; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 12px;
       color: #000000; background: #ffffff; margin: 16px auto; max-width: 1060px; padding: 0 12px; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 18px 0 6px; }
h3 { font-size: 13px; margin: 14px 0 4px; break-after: avoid; }
p.generated { color: #444444; margin: 0 0 10px; }
dl.facts { display: flex; flex-wrap: wrap; gap: 2px 18px; margin: 4px 0; }
dl.facts div { display: flex; gap: 4px; }
dl.facts dt { font-weight: bold; }
dl.facts dt::after { content: ":"; }
dl.facts dd { margin: 0; }
dl.plant { color: #333333; }
figure.chart { margin: 10px 0 18px; }
svg.chart { display: block; max-width: 100%; height: auto; break-inside: avoid; }
svg.index { display: block; break-inside: avoid; }
div.index-scroll { overflow-x: auto; }
svg text { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
p.alt { font-size: 11px; color: #333333; margin: 4px 0; }
p.note { font-size: 11px; margin: 4px 0; }
p.stop, li.stop { font-weight: bold; }
table { border-collapse: collapse; break-inside: avoid; }
table.numbers { font-size: 10.5px; margin: 6px 0; }
table.runs { font-size: 11px; margin: 6px 0; }
caption { text-align: left; font-weight: bold; padding: 2px 0; }
th, td { border: 1px solid #b0b0b0; padding: 1px 5px; text-align: right; }
th[scope="row"], td.name { text-align: left; }
thead th { background: #f0f0f0; }
tr.glr td, tr.glr th { font-weight: bold; }
section.run { break-before: page; border-top: 2px solid #000000; margin-top: 24px; }
section.run:first-of-type { break-before: auto; }
section.warnings ul { margin: 4px 0; }
a { color: #00457a; }
@media print {
  body { margin: 0; max-width: none; padding: 0; }
  a { color: inherit; text-decoration: none; }
  div.index-scroll { overflow: visible; }
}
)";

}  // namespace

void OpenPage(std::string& out, std::string_view title) {
    // The charset stands ahead of the title because titles and labels hold UTF-8 bytes, such as
    // the multiplication sign between the names of a run.
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>";
    // Callers pass plain text; a title escaped beforehand would be escaped twice.
    out += Escape(title);
    out += "</title>\n<style>";
    // The sheet goes in unescaped, since browsers do not decode entities inside a style element
    // and the quoted font names would break.
    out += kStyle;
    out += "</style>\n</head>\n<body>\n";
}

void ClosePage(std::string& out) {
    out += "</body>\n</html>\n";
}

}  // namespace tav::html
