// The number texts are written by hand-tuned code; these tests hold them to what printf-based
// formatting of the exact binary value gives, over many values, so that a faster formatter can
// never change a byte of a report.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "common/number_format.h"

namespace tav {
namespace {

// Free format by printf: seven significant digits of the exact value, exact halves to even.
std::string ReferenceNumberText(float value) {
    // Widening a float to double is exact, so printf sees the true binary value.
    double v = value;
    std::string out(1, (v < 0) ? '-' : ' ');
    if (std::isnan(v)) return out + "NaN";
    if (std::isinf(v)) return out + "INF";
    // Zero is settled here because it has no leading digit to scale by. Negative zero also gives "
    // 0", since -0.0 < 0 is false.
    double a = std::fabs(v);
    if (a == 0) return " 0";
    char buf[64];
    // The layout is fixed: the first digit at 0, the point at 1, six digits at 2 to 7, the e at 8
    // and the signed exponent from 9. For 12.5 the buffer is "1.250000e+01", so d becomes
    // "1250000" and e is 1.
    std::snprintf(buf, sizeof buf, "%.6e", a);
    std::string d(1, buf[0]);
    for (int i = 2; i < 8; ++i) d += buf[i];
    int e = std::atoi(buf + 9);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    int n = static_cast<int>(d.size());
    // n - 1 - e is the number of places needed after the point. The value .0012 has d = "12" and e
    // = -3, needs 4 and stays plain; 1.2E-07 would need 8 and takes the exponent form.
    if (e < 7 && n - 1 - e <= 7) {
        if (e >= 0)
            return out + (n <= e + 1 ? d + std::string(e + 1 - n, '0')
                                     : d.substr(0, e + 1) + "." + d.substr(e + 1));
        // With e = -3 two zeros go between the point and the digits "12", giving ".0012".
        return out + "." + std::string(-e - 1, '0') + d;
    }
    out += d.substr(0, 1);
    if (n > 1) out += "." + d.substr(1);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + ebuf;
}

// A template by printf: the exact decimal expansion, rounded half away from zero.
std::string ReferenceTemplate(const std::string& tmpl, double v) {
    const int width = static_cast<int>(tmpl.size());
    // "###.##" has width 6, the point at 3, 2 decimals and 3 integer positions. "####." has no
    // decimals, and no point is printed for it.
    const auto point = tmpl.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(width - point - 1);
    const int intPositions = point == std::string::npos ? width : static_cast<int>(point);
    char buf[512];
    // Asking printf for just the wanted decimals would round ties its own way. With 80 places the
    // text can be cut by hand: 0.125 in "###.##" keeps "012", sees the 5 that follows and becomes
    // 0.13.
    std::snprintf(buf, sizeof buf, "%.80f", std::fabs(v));
    std::string s(buf);
    auto dot = s.find('.');
    std::string fp = s.substr(dot + 1);
    std::string digits = s.substr(0, dot) + fp.substr(0, decimals);
    if (fp[decimals] >= '5') {
        // The carry runs left through the nines and may add a digit: 9.96 in "#.#" goes from "99"
        // to "100", which is 10.0 and no longer fits.
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    // The split counts from the right because a carry may have made the digits one longer on the
    // left.
    std::string ip = digits.substr(0, digits.size() - decimals);
    std::string frac = digits.substr(digits.size() - decimals);
    while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
    bool zero = ip.find_first_not_of('0') == std::string::npos &&
                frac.find_first_not_of('0') == std::string::npos;
    // The sign is decided after rounding, so a value that rounds to zero loses its minus.
    bool negative = v < 0 && !zero;
    std::string text = (negative ? "-" : "") + ip + (decimals > 0 ? "." + frac : "");
    int intLen = static_cast<int>(ip.size()) + (negative ? 1 : 0);
    if (intLen <= intPositions) return std::string(width - text.size(), ' ') + text;
    // A lone 0 before the point is dropped when that makes the number fit: 0.5 in ".##" is ".50"
    // and -0.5 in "#.#" is "-.5". In ".##" the minus sign of -0.5 still has no room, which gives
    // "%-0.50".
    if (ip == "0" && decimals > 0 && intLen - 1 <= intPositions) {
        text = (negative ? "-" : "") + std::string(".") + frac;
        return std::string(width - text.size(), ' ') + text;
    }
    return "%" + text;
}

// Copying the bytes reinterprets the pattern without breaking the aliasing rules.
float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Random bit patterns spread the values over all exponents, subnormals and infinities included,
// where random decimal values would cluster. The fixed seed makes a failure repeatable.
TEST(NumberTextAgreement, RandomFloatsOfEveryMagnitude) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 400000; ++i) {
        float f = FloatFromBits(static_cast<std::uint32_t>(rng()));
        if (std::isnan(f)) continue;
        ASSERT_EQ(NumberText(f), ReferenceNumberText(f)) << f;
    }
}

TEST(NumberTextAgreement, ExactHalvesAtTheSeventhDigitAndSmallWholeAndDecimalValues) {
    // Between 2^20 and 2^24 a float can end in .5 exactly: a tie at the seventh digit.
    for (std::uint32_t k = 0; k < 200000; ++k) {
        // Odd k gives the ties: 1048576.5 goes down to the even 1048576, and 1048577.5 goes up to
        // 1048578.
        float f = static_cast<float>(1048576.0 + k * 0.5);
        ASSERT_EQ(NumberText(f), ReferenceNumberText(f)) << f;
        ASSERT_EQ(NumberText(-f), ReferenceNumberText(-f)) << f;
    }
    for (int k = -20000; k <= 20000; ++k) {
        for (float f : {static_cast<float>(k), k / 10.0f, k / 100.0f, k / 1000.0f, k * 1e-7f}) {
            ASSERT_EQ(NumberText(f), ReferenceNumberText(f)) << f;
        }
    }
    // These sit at the ends of the float range and on both sides of the change between plain and
    // exponent form.
    for (float f : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1e7f, 9999999.0f, 1e-7f, 1e-8f}) {
        EXPECT_EQ(NumberText(f), ReferenceNumberText(f)) << f;
    }
}

TEST(TemplateAgreement, TemplatesOverFloatsDoublesAndExactHalves) {
    const std::string templates[] = {"#",         "##",        "###",    "####.",
                                     "#.#",       "##.#",      "###.##", "#.###",
                                     "####.####", "##.######", ".##",    "#########.#"};
    std::mt19937_64 rng(777);
    std::uniform_real_distribution<double> wide(-2000.0, 2000.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (const std::string& t : templates) {
        for (int i = 0; i < 8000; ++i) {
            // The division is between integers, so the power of ten runs from -4 to 4. Values
            // reach about 2E+07, enough to overflow the narrower templates.
            double d = wide(rng) * std::pow(10.0, exponent(rng) / 3);
            float f = static_cast<float>(d);
            ASSERT_EQ(FormatTemplate(t, d), ReferenceTemplate(t, d)) << t << " " << d;
            ASSERT_EQ(FormatTemplate(t, f), ReferenceTemplate(t, f)) << t << " " << f;
        }
        // Exact binary halves, quarters and eighths: ties at some decimal place.
        for (int k = -3000; k <= 3000; ++k) {
            // The last two factors are not exact in binary, so their products can fall just beside
            // a tie, where rounding must follow the true value.
            for (double d : {k / 2.0, k / 4.0, k / 8.0, k / 1024.0, k * 0.05, k * 0.005}) {
                ASSERT_EQ(FormatTemplate(t, d), ReferenceTemplate(t, d)) << t << " " << d;
            }
        }
        for (double d : {0.0, -0.0, 1e6, -1e6, 999999.5, 1e15, 123456789.125, 1e-300, -4e-7}) {
            EXPECT_EQ(FormatTemplate(t, d), ReferenceTemplate(t, d)) << t << " " << d;
        }
    }
}

TEST(ReadNumberAgreement, FieldsReadAsStrtodReadsTheirNumber) {
    std::mt19937 rng(99);
    const char alphabet[] = "0123456789 .+-eEdD x";
    for (int i = 0; i < 200000; ++i) {
        std::string field;
        int len = static_cast<int>(rng() % 14);
        // The terminating null of the alphabet is left out of the draw. A length of 0 gives an
        // empty field, which must read as 0.
        for (int k = 0; k < len; ++k) field += alphabet[rng() % (sizeof alphabet - 1)];
        // The reference: blanks and tabs dropped, the longest number prefix read by strtod.
        std::string s;
        for (char c : field)
            if (c != ' ' && c != '\t') s += c;
        std::string t;
        std::size_t j = 0;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) t += s[j++];
        // A digit on either side of the point is enough, so ".5" and "5." are numbers while "."
        // and "-" read as 0.
        bool digit = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            t += s[j++], digit = true;
        if (j < s.size() && s[j] == '.') {
            t += s[j++];
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                t += s[j++], digit = true;
        }
        double expected = 0;
        if (digit) {
            // strtod does not know D as an exponent letter, so "1d2" is rebuilt as "1e2". A letter
            // with no digits after it is dropped: "1E" reads as 1.
            if (j < s.size() && std::strchr("eEdD", s[j])) {
                std::size_t k = j + 1;
                std::string ex = "e";
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ex += s[k++];
                std::size_t first = k;
                while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ex += s[k++];
                if (k > first) t += ex;
            }
            expected = std::strtod(t.c_str(), nullptr);
            if (expected > FLT_MAX) expected = FLT_MAX;
            if (expected < -FLT_MAX) expected = -FLT_MAX;
        }
        double got = ReadNumber(field);
        // Comparing the bytes tells -0.0 from 0.0, which == would treat as equal; a field such as
        // "-0" must keep its sign.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "[" << field << "]";
    }
    for (const char* f :
         {"1e999", "-1d400", "1e-400", "  -0", "+.5e+1", "12345678901234567890123"}) {
        EXPECT_EQ(ReadNumber(f), ReadNumber(std::string(f)));
    }
}

}  // namespace
}  // namespace tav
