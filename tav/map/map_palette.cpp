#include "tav/map/map_palette.h"

#include <cmath>
#include <cstdio>

namespace tav::map {

namespace {

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

}  // namespace

Rgb8 OvlrColour(int ovlr) {
    static constexpr Rgb8 kClasses[5] = {
        {26, 150, 64}, {166, 217, 107}, {255, 255, 191}, {252, 173, 97}, {214, 26, 28}};
    const int o = ovlr < 0 ? 0 : ovlr > 9 ? 9 : ovlr;
    return kClasses[o <= 2 ? 0 : o <= 4 ? 1 : o <= 6 ? 2 : o <= 8 ? 3 : 4];
}

const char* OvlrClassName(int ovlr) {
    const int o = ovlr < 0 ? 0 : ovlr > 9 ? 9 : ovlr;
    return o <= 2 ? "high" : o <= 4 ? "moderate" : o <= 6 ? "low" : o <= 8 ? "nil" : "rapid death";
}

Rgb8 ColumnColour(int column) {
    const double h = (column - 1) / 12.0 * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i, v = 0.9, s = 0.75;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {byte(v), byte(t), byte(p)};
        case 1:
            return {byte(q), byte(v), byte(p)};
        case 2:
            return {byte(p), byte(v), byte(t)};
        case 3:
            return {byte(p), byte(q), byte(v)};
        case 4:
            return {byte(t), byte(p), byte(v)};
        default:
            return {byte(v), byte(p), byte(q)};
    }
}

Rgb8 NoSeasonColour() {
    return {89, 89, 89};
}
Rgb8 AnyStartColour() {
    return {255, 255, 255};
}
Rgb8 NodataColour() {
    return {217, 217, 217};
}

std::string HexColour(Rgb8 c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

}  // namespace tav::map
