// The files of a finished map, made from the map's work raster (the 28 bands, tiled): the map as
// a cloud-optimised GeoTIFF, the class rasters of the best OVLR and the best start with their
// colour tables, category names and QGIS styles, the quick-looks, the class counts, the record of
// where the map comes from and, on request, the NetCDF.
#pragma once

#include <string>
#include <vector>

#include "tav/map/outputs.h"

class GDALDataset;

namespace tav::batch {
class ThreadPool;
}

namespace tav::map {

// Class raster values besides the OVLR 0-9 and the periods of the year.
inline constexpr int kClassNodata = 255;
inline constexpr int kStartAny = 254;  // every start is in the sowing window
inline constexpr int kStartNone = 0;   // no start gives a season

// The class of a cell's best start (band 25) and window size (band 27): the period of the year,
// kStartNone, kStartAny or kClassNodata.
int BestStartClass(float start, float windowSize);

struct MapSetOptions {
    bool netcdf = false;
    // GDAL's threads that compress the map's COG (the same bytes for any number), and the pool
    // whose threads make the other files meanwhile (none: one after the other).
    int threads = 1;
    batch::ThreadPool* pool = nullptr;
};

// The names of the files a map of `plant` writes.
std::vector<std::string> MapSetNames(const std::string& plant, const MapSetOptions& options);

// The overviews a COG of this size gets: halvings while the longer side stays above one cell,
// so that even a map smaller than one tile has them.
int OverviewCount(int width, int height);

// Copies `src` into a COG at `path` (tiles of `block` cells, deflate, nearest-neighbour
// overviews), compressed on `threads` of GDAL's threads. FatalError on failure.
void WriteCog(GDALDataset& src, const std::string& path, int block, int threads = 1);

// Writes every file of the map set into `dir` from the work raster `workTif` (which it leaves in
// place). `counts` are the cells by best OVLR.
void WriteMapSet(const std::string& workTif, const std::string& dir, const MapMeta& meta,
                 const ClassCounts& counts, const MapSetOptions& options);

// The QGIS style of a class raster: entries of value, colour and label.
struct StyleEntry {
    int value;
    std::string colour;  // "#rrggbb"
    std::string label;
};
std::string QgisStyle(const std::vector<StyleEntry>& entries);
// The entries of the two class rasters.
std::vector<StyleEntry> OvlrClasses();
std::vector<StyleEntry> StartClasses(const MapMeta& meta);

}  // namespace tav::map
