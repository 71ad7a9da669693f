// Rasters, manifests and readers for the map tests: the tests make their own small grids.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::map::test {

struct RasterLayout {
    int width = 1, height = 1, bands = 12;
    std::array<double, 6> geotransform{0, 1, 0, 0, 0, -1};
    int epsg = 4326;  // 0: no CRS
    std::optional<double> nodata;
    bool float64 = false;  // Float32 otherwise
};

// Writes a GeoTIFF; Value(band 0-based, col, row) gives each cell.
void WriteRaster(const std::string& path, const RasterLayout& layout,
                 const std::function<double(int, int, int)>& value);

// Band `band` (1-based) of a raster, row by row; its size goes to width and height.
std::vector<float> ReadBand(const std::string& path, int band, int* width = nullptr,
                            int* height = nullptr);
// Every band of a raster, band-major.
std::vector<float> ReadAllBands(const std::string& path);
std::array<double, 6> ReadGeotransform(const std::string& path);

// A geographic grid whose rows have their centres at whole degrees: row r at latitude
// `topLatitude` - r, column c at longitude c + 0.5.
std::array<double, 6> DegreeGrid(double topLatitude);

std::string RunDiff(const e2e::Result& r);

}  // namespace tav::map::test

#include "tav/engine/prediction.h"

namespace tav::map::test {

// A climate grid: the rasters of the items (Float32, nodata -9999, 12 bands) and the manifest
// `<dir>/grid.json` in the scratch directory. Climate(col, row) gives a cell's climate, or
// nullopt for a cell with nodata in every item.
struct ClimateGrid {
    int width = 1, height = 1;
    std::array<double, 6> geotransform = DegreeGrid(45);
    int epsg = 4326;
    int kind = 2, start = 1;
    bool withDaylength = true;
    std::function<std::optional<ClimateInput>(int, int)> climate;
};
inline constexpr double kTestNodata = -9999;
void WriteClimateGrid(const e2e::Scratch& s, const std::string& dir, const ClimateGrid& g);

// Des Moines' monthly averages with rain, temperatures and wind moved by the cell's place, so
// that neighbouring cells differ.
ClimateInput VariedClimate(const ClimateInput& base, int col, int row);

// The map tests' common run: MAIZE on deep loam over `grid`, into `out`, quietly.
inline const char* const kDesMoines = "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV";
std::vector<std::string> MapArgs(const std::string& grid = "g/grid.json",
                                 const std::string& out = "out");
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);
// Des Moines varied by place (VariedClimate), with a sprinkling of nodata cells.
ClimateGrid VariedGrid(const e2e::Scratch& s, int width, int height);
// The names in a folder of the scratch directory, sorted (hidden ones too).
std::vector<std::string> FilesIn(const e2e::Scratch& s, const std::string& dir);
// The standard output of a shell command.
std::string Command(const std::string& cmd);

}  // namespace tav::map::test
