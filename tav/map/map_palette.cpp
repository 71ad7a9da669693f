#include "tav/map/map_palette.h"

#include <cmath>
#include <cstdio>

#include "tav/render/class_palette.h"

namespace tav::map {

namespace {

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

Rgb8 rgb8(const palette::Colour& c) {
    return {c.rgb.r, c.rgb.g, c.rgb.b};
}

}  // namespace

// A map of classes shows each class in one colour: that of its worst rating.
Rgb8 OvlrColour(int ovlr) {
    return rgb8(palette::RatingClassOf(ovlr).colour());
}

const char* OvlrClassName(int ovlr) {
    return palette::RatingClassOf(ovlr).name;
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
    return rgb8(palette::kNoSeason);
}
Rgb8 AnyStartColour() {
    return rgb8(palette::kAnyStart);
}
Rgb8 NodataColour() {
    return rgb8(palette::kNodata);
}

std::string HexColour(Rgb8 c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

}  // namespace tav::map
