// The colours and class names of the map's pictures, class rasters and style files, so that a
// PNG, a GeoTIFF colour table and a QGIS style show a class alike.
#pragma once

#include <cstdint>
#include <string>

namespace tav::map {

struct Rgb8 {
    std::uint8_t r, g, b;
};

// OVLR 0 to 9.
Rgb8 OvlrColour(int ovlr);
// "high", "moderate", "low", "nil", "rapid death".
const char* OvlrClassName(int ovlr);
// Column 1 to 12 of the climate: one colour each, round the colour wheel.
Rgb8 ColumnColour(int column);
Rgb8 NoSeasonColour();
Rgb8 AnyStartColour();
Rgb8 NodataColour();
inline constexpr const char* kNoSeasonName = "no season";
inline constexpr const char* kAnyStartName = "any start";

// "#rrggbb"
std::string HexColour(Rgb8 c);

}  // namespace tav::map
