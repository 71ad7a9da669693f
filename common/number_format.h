// Number and text formats of the suite's screens, reports and data files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tav {

// The free format of a single without the trailing blank ("number turned into text"): a blank or a
// minus sign, then at most 7 significant digits, no trailing zeros, no 0 before the point, and the
// exponent form (mantissa, "E", sign, two digits) when the plain form would need more than 7
// digits after the point or the value reaches 10^7.
std::string NumberText(float v);
// The free format of a 16-bit integer without the trailing blank.
std::string IntText(int v);
// The same texts written to `out` (room for kNumberTextMax characters); the length is returned.
inline constexpr int kNumberTextMax = 24;
int NumberTextTo(float v, char* out);
int IntTextTo(int v, char* out);
// The number as a word of a message: its free format without the blank before a positive value,
// to be written with a blank on each side ("holds -3.4E+38", "holds 99999").
std::string NumberWord(float v);
// As printed as an item: the text followed by one blank.
inline std::string NumberItem(float v) {
    return NumberText(v) + " ";
}
inline std::string IntItem(int v) {
    return IntText(v) + " ";
}

// A numeric print template such as "###.#": right-aligned, rounded (exact binary value, halves
// away from zero); a value that does not fit is a percent sign and the value with the template's
// decimals.
std::string FormatTemplate(std::string_view tmpl, double v);
// The text template "\  \": the first 4 characters, padded with blanks to 4.
std::string TextField4(std::string_view text);

// Reads a number from a text field: blanks are ignored, reading stops at the first character that
// cannot belong to a number, and a field without a number gives 0. Magnitudes beyond the float
// range are held at the largest float.
double ReadNumber(std::string_view field);
// Parses a typed answer: blanks around it are ignored, ENTER alone is 0, anything that is not a
// whole number text (or lies beyond the float range) is refused with nullopt.
std::optional<double> ParseEntry(std::string_view typed);

// Letters a to z become A to Z; every other character is kept.
std::string UpperCase(std::string_view s);
// Text without its trailing blanks.
std::string TrimRight(std::string_view s);
// Characters from 1-based position `from`, `count` of them, clipped to the text.
std::string MidText(std::string_view s, std::size_t from, std::size_t count = std::string::npos);

}  // namespace tav
