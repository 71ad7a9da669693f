// The grid manifest: which raster holds each climate item of a map, and the climate kind and
// starting period that a climate file of those values would have.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tav::map {

// The eleven climate items in the order of a climate file (item i is index i - 1).
inline constexpr std::array<const char*, 11> kItemNames = {"rain",      "evap",  "irrig",   "flood",
                                                           "daylength", "solar", "tmax",    "tmin",
                                                           "tlow",      "wind",  "wind_max"};
inline constexpr int kRain = 0, kEvap = 1, kIrrig = 2, kFlood = 3, kDaylength = 4, kSolar = 5;

// One item's raster: twelve bands, the periods of the climate file in order, or twelve files of
// one band each (a list, or a pattern with "{period}" or "{period:02}"). A cell's value is
// raw x scale + offset (after the raster's own scale and offset, if it declares any), then
// converted from `units` to the unit of a climate file.
struct ItemSource {
    std::string path;          // as given in the manifest (the pattern, or the first of a list)
    std::string resolvedPath;  // what GDAL opens: relative to the manifest's folder
    std::vector<std::string> periodPaths;  // twelve files, one per period (resolved), or empty
    std::string variable;                  // a NetCDF variable, or empty
    std::string units;                     // as the manifest says, or empty
    double scale = 1;
    double offset = 0;
};

struct GridManifest {
    std::string path;  // the manifest file
    std::string text;  // its bytes, as read
    int kind = 0;      // climate kind 1 to 6
    int start = 1;     // starting period of the twelve, 1 to 12, 36 or 52 by kind
    std::array<std::optional<ItemSource>, 11> items;
};

// Reads and checks a manifest. Any fault is a FatalError that names the file and the fault.
GridManifest ReadManifest(const std::string& path);

// The period of the year that a pattern's "{period}" stands for, in the path of column `column`.
std::string ExpandPeriodPattern(const std::string& pattern, int period);

// Parses manifest text; `path` names it in messages and gives the folder for relative paths.
GridManifest ParseManifest(const std::string& text, const std::string& path);

}  // namespace tav::map
