// The files a map writes: the GeoTIFF of the 26 bands and the count of cells by class. Each is
// written under a work name in its folder and renamed when complete.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "batch/work_file.h"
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

// Tiles of the map raster: 256 x 256 cells, smaller (a power of two from 16) along a side of the
// grid that is shorter, so that a small map is not padded to a large tile. The sides divide 256,
// so a shard's rows (whole blocks of 256) are whole rows of tiles.
struct TileSize {
    int x, y;
};
TileSize TileSizeFor(int width, int height);

// Lays a raster made for the grid on the grid's place: its geotransform and its CRS, where the
// grid has them.
void PlaceOnGrid(GDALDataset& ds, const GridInfo& grid);

// How a map raster is stored. A piece is a file of its own (deflate with the floating-point
// predictor, compressed on `threads` of GDAL's threads: the same bytes for any number). The work
// raster of a whole map is read back once, into the map's files, so it is stored for speed:
// zstd at its fastest level (deflate at its fastest where GDAL lacks zstd), bands apart, so that
// a class raster or a quick-look reads only its bands.
struct RasterEncoding {
    bool work = false;
    int threads = 1;
};

// Float32 GeoTIFF, tiled (TileSizeFor), compressed, with band descriptions, nodata and the
// map's metadata. Made under a work name; Finish() renames it, and a writer destroyed without
// Finish() removes its work file.
class MapRasterWriter {
  public:
    MapRasterWriter(std::string finalPath, const GridInfo& grid, const MapMeta& meta,
                    RasterEncoding encoding = {});
    ~MapRasterWriter();
    MapRasterWriter(const MapRasterWriter&) = delete;
    MapRasterWriter& operator=(const MapRasterWriter&) = delete;

    TileSize Tile() const { return tile_; }
    // Writes a window (pixel coordinates of this raster) of band-major values.
    void Write(const Window& w, const std::vector<float>& values);
    void Finish();

  private:
    std::string finalPath_;
    batch::WorkFile work_;
    DatasetPtr ds_;
    TileSize tile_;
};

// Reads the map's metadata back from an output raster or a piece of `bands` bands; FatalError
// when it lacks them.
MapMeta ReadMapMeta(GDALDataset& ds, const std::string& path, int bands = 28);

// Cells by best OVLR: index 0 to 9 for the OVLR, 10 for nodata.
using ClassCounts = std::array<long long, 11>;
void CountClasses(const std::vector<float>& bestOvlr, ClassCounts& counts);
// The CSV: header "best_ovlr,class,cells", a line for each OVLR 0 to 9 with its rating class
// (high, moderate, low, nil, rapid death), and a last line "nodata,nodata,N".
std::string ClassesCsv(const ClassCounts& counts);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tav::map
