// The files a map writes: the GeoTIFF of the 26 bands and the count of cells by class. Each is
// written under a work name in its folder and renamed when complete.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tav/map/grid.h"

namespace tav::map {

// What the output raster records about the map besides its cells.
struct MapMeta {
    std::string plant;  // the plant file's base name
    int kind = 0;
    int start = 1;
    std::array<std::string, 12> labels;  // period labels of the columns, without blanks
    std::string provenance;              // the provenance record, compact JSON
};

// The work name beside `finalPath` under which a file is made before it is renamed.
std::string workPath(const std::string& finalPath);
// Renames `work` to `finalPath`; FatalError on failure (the work file is removed).
void commitFile(const std::string& work, const std::string& finalPath);

// Tiles of the map raster: 256 x 256 cells, smaller (a power of two from 16) along a side of the
// grid that is shorter, so that a small map is not padded to a large tile. The sides divide 256,
// so a shard's rows (whole blocks of 256) are whole rows of tiles.
struct TileSize {
    int x, y;
};
TileSize tileSizeFor(int width, int height);

// Float32 GeoTIFF, tiled (tileSizeFor), deflate, with band descriptions, nodata and the map's
// metadata. Made under a work name; finish() renames it, and a writer destroyed without finish()
// removes its work file. With `inPlace` (a file in a work folder already) it is made under its
// own name and finish() only closes it.
class MapRasterWriter {
  public:
    MapRasterWriter(std::string finalPath, const GridInfo& grid, const MapMeta& meta,
                    bool inPlace = false);
    ~MapRasterWriter();
    MapRasterWriter(const MapRasterWriter&) = delete;
    MapRasterWriter& operator=(const MapRasterWriter&) = delete;

    TileSize tile() const { return tile_; }
    // Writes a window (pixel coordinates of this raster) of band-major values.
    void write(const Window& w, const std::vector<float>& values);
    void finish();

  private:
    std::string finalPath_, work_;
    bool inPlace_;
    DatasetPtr ds_;
    TileSize tile_;
};

// True for a name that stays within its folder: not empty, no '/', not "." or "..". The plant
// name read back from a piece names the merged files, so it is checked before it is used.
bool isPlainName(const std::string& name);

// Reads the map's metadata back from an output raster or a piece; FatalError when it lacks it.
MapMeta ReadMapMeta(GDALDataset& ds, const std::string& path);

// Cells by best OVLR: index 0 to 9 for the OVLR, 10 for nodata.
using ClassCounts = std::array<long long, 11>;
void countClasses(const std::vector<float>& bestOvlr, ClassCounts& counts);
// The CSV: header "best_ovlr,class,cells", a line for each OVLR 0 to 9 with its rating class
// (high, moderate, low, nil, rapid death), and a last line "nodata,nodata,N".
std::string ClassesCsv(const ClassCounts& counts);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tav::map
