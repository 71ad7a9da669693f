// The map as one CF-1.8 NetCDF: LGS and OVLR by start, the best start, best OVLR and the sowing
// window's size by cell, with coordinate variables and the grid mapping of the map's CRS.
#pragma once

#include <string>

#include "tav/map/outputs.h"

class GDALDataset;

namespace tav::map {

// Writes `path` from the map raster `map` (the 28 bands). FatalError on failure.
void WriteNetcdf(GDALDataset& map, const std::string& path, const MapMeta& meta);

}  // namespace tav::map
