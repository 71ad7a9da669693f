// Text for the HTML pages: escaping of outside text and the forms numbers take in the pages.
#pragma once

#include <string>
#include <string_view>

namespace tav::html {

// `text` made safe as element content or as a quoted attribute value: & < > " ' become
// references, control characters other than tab become blanks, and bytes that are not UTF-8
// become U+FFFD.
std::string Escape(std::string_view text);

// Text from the data files (site names, file names, period labels) or from messages about them,
// as UTF-8: the files are not UTF-8, so each byte above 127 is the Latin-1 character of its
// number, as the JSON results read it. Texts are converted once, where they enter a page.
std::string FileText(std::string_view bytes);

// `text` without leading and trailing blanks (labels and names are padded in the data files).
std::string_view Trim(std::string_view text);

// The shortest decimal that reads back to the same single (as the JSON results write it).
std::string FloatText(float value);

// An axis tick: a whole number as such, any other value in short scientific form.
std::string TickText(double value);

// A coordinate for SVG: at most two decimals, no trailing zeros.
std::string Coord(double value);

}  // namespace tav::html
