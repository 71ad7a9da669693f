// Text for the HTML pages: escaping of outside text and the forms numbers take in the pages.
#pragma once

#include <string>
#include <string_view>

namespace tav::html {

// `text` made safe as element content or as a quoted attribute value: & < > " ' become
// references, control characters other than tab become blanks, and bytes that are not UTF-8
// become U+FFFD (site names and labels come from data files of any origin).
std::string Escape(std::string_view text);

// `text` without leading and trailing blanks (labels and names are padded in the data files).
std::string_view Trim(std::string_view text);

// The shortest decimal that reads back to the same single (as the JSON results write it).
std::string FloatText(float value);

// A coordinate for SVG: at most two decimals, no trailing zeros.
std::string Coord(double value);

}  // namespace tav::html
