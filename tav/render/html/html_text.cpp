/*
 * Turns outside text and numbers into what the pages can hold. Text from the data files goes
 * through FileText once and is escaped when it is written; in the other order, Escape would
 * replace a lone byte above 127 by U+FFFD before it could be read as Latin-1. Numbers have three
 * forms: FloatText loses nothing, while TickText and Coord shorten for axes and drawings.
 */
#include "tav/render/html/html_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tav::html {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences start at 0xC2.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the continuation bytes are read, as the sequence may be cut off by the
    // end of the text.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                case '\'':
                    out += "&#39;";
                    break;
                default:
                    // Line breaks count as control characters here and become blanks too.
                    out += (c < 0x20 && c != '\t') || c == 0x7F ? ' ' : static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only the one bad byte is skipped, so a valid character right after it survives: 0xE2
            // followed by "A" gives U+FFFD and "A".
            ++i;
        } else {
            // C1 control characters (U+0080 to U+009F) are not allowed in a page either.
            const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
            out += c1 ? std::string(" ") : std::string(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string FileText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Byte 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six
            // into the second.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back exactly, so 0.1f is
    // "0.1". It writes no terminating null, hence the end pointer.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string TickText(double value) {
    // Only values well inside the range of an integer are converted to one.
    if (std::isfinite(value) && std::abs(value) < 1e15 && value == std::floor(value)) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[32];
    // Three significant digits: 0.125 stays "0.125", 1234.5 becomes "1.23e+03".
    std::snprintf(buf, sizeof buf, "%.3g", value);
    return buf;
}

std::string Coord(double value) {
    if (!std::isfinite(value)) return "0";
    char buf[32];
    // Two decimals always bring a point, which stops the stripping of zeros: 100 goes from
    // "100.00" through "100." to "100".
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace tav::html
