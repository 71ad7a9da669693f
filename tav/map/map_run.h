// One `tav map` run: every cell of the grid (or of a window, or of one shard's rows) predicted by
// the engine from a fresh state, written block by block.
#pragma once

#include <optional>
#include <string>

#include "batch/usage_error.h"
#include "tav/map/grid.h"
#include "tav/map/record_map.h"

namespace tav::map {

// A usage fault (status 2): an option that cannot be used as given.
using batch::UsageError;

struct MapOptions {
    std::string plant;
    std::string soil;       // one soil file for every cell, or
    std::string soilGrid;   // a raster of soil classes with
    std::string soilTable;  // the table of their soil files
    std::string grid;       // the manifest
    std::string outDir;
    int jobs = 0;  // 0: every core
    std::optional<Window> window;
    bool quiet = false;
    int shard = 0, shards = 0;  // 0: the whole map
    bool netcdf = false;        // --format netcdf: PLANT.nc besides the GeoTIFFs
    bool allowRemote = false;   // GDAL's virtual file systems and URLs as inputs
    YearRange years;            // --years: the items hold these years of a climate record
    bool perYear = false;       // --per-year: each year's map besides the risk
};

// Rows per shard block: shards take whole blocks of this many rows, in order.
inline constexpr int kShardBlockRows = 256;

// The rows [first, last) of shard `shard` (1-based) of `shards` over `height` rows.
std::pair<int, int> ShardRows(int height, int shard, int shards);

// Runs the map; returns the exit status (0, or 1 when cells failed for a cause the user must
// mend). Faults are FatalErrors (status 1) or UsageErrors (status 2).
int RunMap(const MapOptions& options);

}  // namespace tav::map
