// The colours and class names of the map's pictures, class rasters and style files, taken from
// the suite's one class palette, so that a PNG, a GeoTIFF colour table, a QGIS style and the HTML
// pages show a class alike.
#pragma once

#include <cstdint>
#include <string>

#include "tav/render/class_palette.h"

namespace tav::map {

struct Rgb8 {
    std::uint8_t r, g, b;
};

// OVLR 0 to 9.
Rgb8 OvlrColour(int ovlr);
// "high", "moderate", "low", "nil", "rapid death".
const char* OvlrClassName(int ovlr);
// Column 1 to 12 of the climate: one colour each, round the colour wheel (starting periods are
// not rated classes; the palette's greys and white stay for no season and any start).
Rgb8 ColumnColour(int column);
Rgb8 NoSeasonColour();
Rgb8 AnyStartColour();
Rgb8 NodataColour();
inline constexpr const char* kNoSeasonName = palette::kNoSeasonName;
inline constexpr const char* kAnyStartName = palette::kAnyStartName;

// "#rrggbb"
std::string HexColour(Rgb8 c);

}  // namespace tav::map
