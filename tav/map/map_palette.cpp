/*
 * Turns the shared palette's classes into 8-bit colours, names and hex text, and computes only the
 * twelve column colours itself, as evenly spaced hues.
 */
#include "tav/map/map_palette.h"

#include <cmath>
#include <cstdio>

#include "tav/render/class_palette.h"

namespace tav::map {

namespace {

// Expects v from 0 to 1; a product past 255 would wrap in the cast, not clamp.
std::uint8_t Byte(double v) {
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

Rgb8 Rgb8Of(const palette::Colour& c) {
    return {c.rgb.r, c.rgb.g, c.rgb.b};
}

}  // namespace

// A map of classes shows each class in one colour: that of its worst rating.
Rgb8 OvlrColour(int ovlr) {
    return Rgb8Of(palette::RatingClassOf(ovlr).ClassColour());
}

const char* OvlrClassName(int ovlr) {
    return palette::RatingClassOf(ovlr).name;
}

Rgb8 ColumnColour(int column) {
    // Columns lie 30 degrees apart: the whole part of h picks the sixth of the wheel, f the place
    // within it. Column 4 gives h = 1.5, so case 1 with q = 0.5625: (143, 230, 57).
    const double h = (column - 1) / 12.0 * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i, v = 0.9, s = 0.75;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {Byte(v), Byte(t), Byte(p)};
        case 1:
            return {Byte(q), Byte(v), Byte(p)};
        case 2:
            return {Byte(p), Byte(v), Byte(t)};
        case 3:
            return {Byte(p), Byte(q), Byte(v)};
        case 4:
            return {Byte(t), Byte(p), Byte(v)};
        default:
            return {Byte(v), Byte(p), Byte(q)};
    }
}

Rgb8 NoSeasonColour() {
    return Rgb8Of(palette::kNoSeason);
}
Rgb8 AnyStartColour() {
    return Rgb8Of(palette::kAnyStart);
}
Rgb8 NodataColour() {
    return Rgb8Of(palette::kNodata);
}

std::string HexColour(Rgb8 c) {
    // Room for "#", two digits for each 8-bit channel and the closing null.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

}  // namespace tav::map
