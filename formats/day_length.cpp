#include "formats/day_length.h"

#include <cmath>

#include "common/arith.h"
#include "common/number_format.h"

namespace tav {

int DayLengthDay(const ClimateKindInfo& kind, int startPeriod, int column) {
    const int n = kind.daysPerPeriod;
    int d = n * (startPeriod + column - 1) - n / 2;
    const int yearDays = kind.daysPerPeriod == 7 ? 364 : 360;
    if (d > yearDays) d -= yearDays;
    return d + 1;
}

float CivilDayLength(int latitude, int day) {
    // Single-precision constants of the declination series.
    const double pi = Kf(3.141593);
    const double yearLength = Kf(365.24);
    const double c1 = Kf(0.00713), c2 = Kf(0.03268), c3 = Kf(0.000318), c4 = Kf(0.000145);
    const double obliquity = Kf(0.3979);
    // Used in double exactly as written.
    const double toRadians = 0.0174533;
    const double quarterTurn = 1.5708;
    const double hoursPerRadian = 7.639437;

    const double a = (2.0 * day + 568.0) * pi / yearLength;
    const double b =
        a + c1 * std::sin(a) + c2 * std::cos(a) - c3 * std::sin(2 * a) + c4 * std::cos(2 * a);
    const double s = obliquity * std::sin(b);
    const double declination = Keep(std::atan(s / std::sqrt(1 - s * s)));
    const double phi = latitude * toRadians;
    const double x = std::tan(phi) * std::tan(declination) +
                     std::sin(6 * toRadians) / (std::cos(phi) * std::cos(declination));
    // The latitude limit keeps |x| below 1; a value at or beyond it would have no hour angle.
    if (!(std::fabs(x) < 1)) return x > 0 ? 24.0f : 0.0f;
    const float w = Keep(std::atan(x / std::sqrt(1 - x * x)) + quarterTurn);
    return Keep(hoursPerRadian * w);
}

std::string DayLengthText(float hours) {
    std::string text = NumberText(hours);
    return text.substr(0, hours < 10 ? 4 : 5);
}

std::array<std::string, 12> DayLengths(const ClimateKindInfo& kind, int startPeriod, int latitude) {
    std::array<std::string, 12> texts;
    for (int j = 1; j <= 12; ++j)
        texts[j - 1] = DayLengthText(CivilDayLength(latitude, DayLengthDay(kind, startPeriod, j)));
    return texts;
}

std::string CorrectedDayLengthText(float value) {
    constexpr std::size_t kField = 6;
    std::string text = NumberText(value);
    if (text.size() <= kField) return text;
    // Longer texts are cut like the computed day lengths, which only works while the whole part
    // and the point lie within the field.
    if (text.find('E') != std::string::npos) return std::string();
    const auto point = text.find('.');
    if (point == std::string::npos || point > kField) return std::string();
    text.resize(kField);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace tav
