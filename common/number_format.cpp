#include "common/number_format.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tav {

namespace {

// Seven significant digits of a positive value: the digit string (trailing zeros removed) and the
// decimal exponent of its first digit.
void sevenDigits(double a, std::string& digits, int& exp10) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", a);
    // buf is d.dddddde[+-]xx
    digits.clear();
    digits += buf[0];
    for (int i = 2; i < 8; ++i) digits += buf[i];
    exp10 = std::atoi(buf + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string numberText(float value) {
    double v = value;
    std::string out(1, (v < 0) ? '-' : ' ');
    if (std::isnan(v)) return out + "NaN";
    if (std::isinf(v)) return out + "INF";
    double a = std::fabs(v);
    if (a == 0) return " 0";
    std::string d;
    int e;
    sevenDigits(a, d, e);
    int n = static_cast<int>(d.size());
    // Plain form needs (n - 1 - e) digits after the point when that is positive.
    int decimals = n - 1 - e;
    if (e < 7 && decimals <= 7) {
        if (e >= 0) {
            if (n <= e + 1) {
                out += d + std::string(e + 1 - n, '0');
            } else {
                out += d.substr(0, e + 1) + "." + d.substr(e + 1);
            }
        } else {
            out += "." + std::string(-e - 1, '0') + d;
        }
        return out;
    }
    out += d.substr(0, 1);
    if (n > 1) out += "." + d.substr(1);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + ebuf;
}

std::string intText(int v) {
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -static_cast<long>(v) : v);
}

std::string formatTemplate(std::string_view tmpl, double v) {
    const int width = static_cast<int>(tmpl.size());
    const auto point = tmpl.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(tmpl.size() - point - 1);
    const int intPositions = point == std::string_view::npos ? width : static_cast<int>(point);
    if (std::isnan(v) || std::isinf(v)) return "%" + numberText(static_cast<float>(v)).substr(1);

    // Exact decimal expansion of the binary value, then rounding half away from zero.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.80f", std::fabs(v));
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
    std::string intPart = digits.substr(0, digits.size() - decimals);
    std::string fracPart = digits.substr(digits.size() - decimals);
    while (intPart.size() > 1 && intPart[0] == '0') intPart.erase(0, 1);
    bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                fracPart.find_first_not_of('0') == std::string::npos;
    bool negative = v < 0 && !zero;
    std::string body = intPart;
    if (decimals > 0) body += "." + fracPart;
    std::string text = (negative ? "-" : "") + body;
    int intLen = static_cast<int>(intPart.size()) + (negative ? 1 : 0);
    if (intLen <= intPositions) return std::string(width - text.size(), ' ') + text;
    // Without the 0 in front of the point, when that is all that does not fit.
    if (intPart == "0" && decimals > 0 && intLen - 1 <= intPositions) {
        text = (negative ? "-" : "") + std::string(".") + fracPart;
        return std::string(width - text.size(), ' ') + text;
    }
    return "%" + text;
}

std::string textField4(std::string_view text) {
    std::string s(text.substr(0, 4));
    s.resize(4, ' ');
    return s;
}

namespace {

// Length of the longest prefix of s that reads as a number, and its value.
std::size_t numberPrefix(const std::string& s, double& value) {
    std::size_t i = 0;
    std::string t;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) t += s[i++];
    std::size_t digitsStart = t.size();
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) t += s[i++];
    if (i < s.size() && s[i] == '.') {
        t += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) t += s[i++];
    }
    bool anyDigit = false;
    for (std::size_t k = digitsStart; k < t.size(); ++k)
        if (std::isdigit(static_cast<unsigned char>(t[k]))) anyDigit = true;
    if (!anyDigit) {
        value = 0;
        return 0;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string ex = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
        std::size_t expDigits = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ex += s[j++];
        if (j > expDigits) {
            t += ex;
            i = j;
        }
    }
    value = std::strtod(t.c_str(), nullptr);
    return i;
}

double clampToFloat(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return v;
}

}  // namespace

double readNumber(std::string_view field) {
    std::string s;
    for (char c : field)
        if (c != ' ' && c != '\t') s += c;
    double v = 0;
    numberPrefix(s, v);
    return clampToFloat(v);
}

std::optional<double> parseEntry(std::string_view typed) {
    std::size_t b = typed.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return 0.0;
    std::size_t e = typed.find_last_not_of(" \t\r\n");
    std::string s(typed.substr(b, e - b + 1));
    double v = 0;
    std::size_t used = numberPrefix(s, v);
    if (used == 0 || used != s.size()) return std::nullopt;
    if (std::isinf(v) || std::isnan(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return v;
}

std::string upperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
}

std::string trimRight(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string midText(std::string_view s, std::size_t from, std::size_t count) {
    if (from < 1 || from > s.size()) return std::string();
    return std::string(s.substr(from - 1, count));
}

}  // namespace tav
