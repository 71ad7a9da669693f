// Shards of a map and their merge: each shard writes the rows of its blocks as a piece (a
// GeoTIFF) with a JSON sidecar; the merge checks the pieces belong together and writes the map
// exactly as one run would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tav/map/grid.h"
#include "tav/map/map_warnings.h"

namespace tav::map {

struct PieceInfo {
    int shard = 0, shards = 0;
    std::string file;  // the piece raster's name in the sidecar's folder; empty: no rows
    std::string plant;
    GridInfo grid;                  // the whole map's grid
    int firstRow = 1, lastRow = 0;  // 1-based, inclusive
    std::string fingerprint;
    std::string provenance;  // the map's provenance record (compact JSON)
    std::string sha256;      // of the piece raster's bytes; empty: no rows
    MapWarnings warnings;
    int firstYear = 0, lastYear = 0;  // a map over a climate record's years (0: one year)
    bool perYear = false;             // its piece holds each year's bands too
};

// "MAIZE.map-2-of-4.tif"
std::string PieceFileName(const std::string& plant, int shard, int shards);
inline const char* const kSidecarSuffix = ".piece.json";
inline constexpr int kPieceSchema = 2;

std::string SidecarText(const PieceInfo& piece);
void WriteSidecar(const std::string& path, const PieceInfo& piece);
PieceInfo ReadSidecar(const std::string& path);

// Merges the pieces found in `paths` (folders, piece rasters or sidecars) into `outDir` (by
// default the folder of the pieces). Returns the exit status; faults are FatalErrors.
int MergeMaps(const std::vector<std::string>& paths, const std::optional<std::string>& outDir,
              bool quiet, bool netcdf = false);

}  // namespace tav::map
