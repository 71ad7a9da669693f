#include "common/number_format.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tav {

namespace {

// Seven significant digits of a positive finite value, rounded as the exact binary value (exact
// halves to even): the digits without trailing zeros, their count, and the decimal exponent of the
// first digit. std::to_chars rounds like printf's %.6e without its locale and stream overhead.
int SevenDigits(double a, char* digits, int& exp10) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 6);
    // buf is d.dddddde[+-]xx[x]
    digits[0] = buf[0];
    int n = 1;
    for (int i = 2; i < 8; ++i) digits[n++] = buf[i];
    int e = 0;
    const char* p = buf + 10;
    for (; p < r.ptr; ++p) e = e * 10 + (*p - '0');
    exp10 = buf[9] == '-' ? -e : e;
    while (n > 1 && digits[n - 1] == '0') --n;
    return n;
}

char* PutChars(char* out, const char* from, int count) {
    std::memcpy(out, from, static_cast<std::size_t>(count));
    return out + count;
}

char* PutRepeat(char* out, char c, int count) {
    if (count > 0) std::memset(out, c, static_cast<std::size_t>(count));
    return out + (count > 0 ? count : 0);
}

}  // namespace

int NumberTextTo(float value, char* out) {
    double v = value;
    char* o = out;
    *o++ = (v < 0) ? '-' : ' ';
    if (std::isnan(v)) return static_cast<int>(PutChars(o, "NaN", 3) - out);
    if (std::isinf(v)) return static_cast<int>(PutChars(o, "INF", 3) - out);
    double a = std::fabs(v);
    if (a == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    char d[8];
    int e;
    int n = SevenDigits(a, d, e);
    // Plain form needs (n - 1 - e) digits after the point when that is positive.
    int decimals = n - 1 - e;
    if (e < 7 && decimals <= 7) {
        if (e >= 0) {
            if (n <= e + 1) {
                o = PutChars(o, d, n);
                o = PutRepeat(o, '0', e + 1 - n);
            } else {
                o = PutChars(o, d, e + 1);
                *o++ = '.';
                o = PutChars(o, d + e + 1, n - e - 1);
            }
        } else {
            *o++ = '.';
            o = PutRepeat(o, '0', -e - 1);
            o = PutChars(o, d, n);
        }
        return static_cast<int>(o - out);
    }
    *o++ = d[0];
    if (n > 1) {
        *o++ = '.';
        o = PutChars(o, d + 1, n - 1);
    }
    *o++ = 'E';
    *o++ = e < 0 ? '-' : '+';
    int ae = std::abs(e);
    if (ae >= 100) *o++ = static_cast<char>('0' + ae / 100);
    *o++ = static_cast<char>('0' + ae / 10 % 10);
    *o++ = static_cast<char>('0' + ae % 10);
    return static_cast<int>(o - out);
}

std::string NumberText(float value) {
    char buf[kNumberTextMax];
    return std::string(buf, static_cast<std::size_t>(NumberTextTo(value, buf)));
}

int IntTextTo(int v, char* out) {
    out[0] = v < 0 ? '-' : ' ';
    long a = v < 0 ? -static_cast<long>(v) : v;
    auto r = std::to_chars(out + 1, out + kNumberTextMax, a);
    return static_cast<int>(r.ptr - out);
}

std::string IntText(int v) {
    char buf[kNumberTextMax];
    return std::string(buf, static_cast<std::size_t>(IntTextTo(v, buf)));
}

namespace {

// The template layout of a rounded value given as its sign and digit string (the digits of
// |v| * 10^decimals, without leading zeros beyond the one before the point).
std::string LayoutTemplate(int width, int decimals, int intPositions, bool vNegative,
                           std::string digits) {
    if (digits.size() < static_cast<std::size_t>(decimals) + 1)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string intPart = digits.substr(0, digits.size() - decimals);
    std::string fracPart = digits.substr(digits.size() - decimals);
    while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
    bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                fracPart.find_first_not_of('0') == std::string::npos;
    bool negative = vNegative && !zero;
    std::string body = intPart;
    if (decimals > 0) body += "." + fracPart;
    std::string text = (negative ? "-" : "") + body;
    int intLen = static_cast<int>(intPart.size()) + (negative ? 1 : 0);
    if (intLen <= intPositions) {
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
        return text;
    }
    // Without the 0 in front of the point, when that is all that does not fit.
    if (intPart == "0" && decimals > 0 && intLen - 1 <= intPositions) {
        text = (negative ? "-" : "") + std::string(".") + fracPart;
        if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
        return text;
    }
    return "%" + text;
}

// The digits of |v| * 10^decimals rounded half away from zero, from the exact decimal expansion
// of the binary value (any magnitude).
std::string RoundedDigitsExact(double a, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.80f", a);
    std::string s(buf);
    auto dot = s.find('.');
    std::string ip = s.substr(0, dot);
    std::string fp = s.substr(dot + 1);
    std::string digits = ip + fp.substr(0, decimals);
    bool up = fp.size() > static_cast<std::size_t>(decimals) && fp[decimals] >= '5';
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    return digits;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

}  // namespace

std::string FormatTemplate(std::string_view tmpl, double v) {
    const int width = static_cast<int>(tmpl.size());
    const auto point = tmpl.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(tmpl.size() - point - 1);
    const int intPositions = point == std::string_view::npos ? width : static_cast<int>(point);
    if (std::isnan(v) || std::isinf(v)) return "%" + NumberText(static_cast<float>(v)).substr(1);

    const double a = std::fabs(v);
    if (decimals <= 9 && a < 1e6) {
        // p is a * 10^d rounded to double; below 2^52 its fraction is exact, and an exact half
        // in p is a true half only when the product had no rounding error.
        const double scale = kPow10[decimals];
        const double p = a * scale;
        const double q = std::floor(p);
        const double f = p - q;
        bool up = f > 0.5;
        if (f == 0.5) up = std::fma(a, scale, -p) >= 0;
        const auto n = static_cast<std::uint64_t>(q) + (up ? 1 : 0);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, n);
        return LayoutTemplate(width, decimals, intPositions, v < 0,
                              std::string(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    return LayoutTemplate(width, decimals, intPositions, v < 0, RoundedDigitsExact(a, decimals));
}

std::string TextField4(std::string_view text) {
    std::string s(text.substr(0, 4));
    s.resize(4, ' ');
    return s;
}

namespace {

// Length of the longest prefix of s that reads as a number, and its value.
std::size_t NumberPrefix(std::string_view s, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissa = i;
    bool anyDigit = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, anyDigit = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, anyDigit = true;
    }
    if (!anyDigit) {
        value = 0;
        return 0;
    }
    std::size_t mantissaEnd = i;
    std::size_t expStart = 0, expEnd = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t expDigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j > expDigits) {
            expStart = i + 1;
            expEnd = j;
            i = j;
        }
    }
    // The number as from_chars reads it: no plus sign, "e" for the exponent letter.
    char small[96];
    std::string large;
    const std::size_t length = (mantissaEnd - mantissa) + (expEnd > 0 ? 1 + expEnd - expStart : 0);
    char* t = small;
    if (length > sizeof small) {
        large.resize(length);
        t = large.data();
    }
    std::memcpy(t, s.data() + mantissa, mantissaEnd - mantissa);
    std::size_t n = mantissaEnd - mantissa;
    if (expEnd > 0) {
        t[n++] = 'e';
        std::memcpy(t + n, s.data() + expStart, expEnd - expStart);
        n += expEnd - expStart;
    }
    double r = 0;
    auto res = std::from_chars(t, t + n, r, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != t + n) {
        // Beyond the double range: strtod's infinity or its underflow result.
        std::string text(t, n);
        r = std::strtod(text.c_str(), nullptr);
    }
    value = negative ? -r : r;
    return i;
}

double ClampToFloat(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return v;
}

}  // namespace

double ReadNumber(std::string_view field) {
    // Blanks and tabs anywhere in the field are skipped.
    char small[128];
    std::string large;
    char* s = small;
    if (field.size() > sizeof small) {
        large.resize(field.size());
        s = large.data();
    }
    std::size_t n = 0;
    for (char c : field)
        if (c != ' ' && c != '\t') s[n++] = c;
    double v = 0;
    NumberPrefix(std::string_view(s, n), v);
    return ClampToFloat(v);
}

std::optional<double> ParseEntry(std::string_view typed) {
    std::size_t b = typed.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return 0.0;
    std::size_t e = typed.find_last_not_of(" \t\r\n");
    std::string_view s = typed.substr(b, e - b + 1);
    double v = 0;
    std::size_t used = NumberPrefix(s, v);
    if (used == 0 || used != s.size()) return std::nullopt;
    if (std::isinf(v) || std::isnan(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return v;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string TrimRight(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string MidText(std::string_view s, std::size_t from, std::size_t count) {
    if (from < 1 || from > s.size()) return std::string();
    return std::string(s.substr(from - 1, count));
}

std::string NumberWord(float v) {
    std::string t = NumberText(v);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

}  // namespace tav
