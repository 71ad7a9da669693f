// The rasters of a map read through GDAL: one grid (size, geotransform, CRS) shared by every
// input, and windows of cell values read block by block.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

class GDALDataset;
class OGRSpatialReference;

namespace tav::map {

// Pixel window of a grid: columns x0 .. x0 + width - 1, rows y0 .. y0 + height - 1.
struct Window {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    long long Cells() const { return static_cast<long long>(width) * height; }
};

// The grid that every input shares and the outputs are written on.
struct GridInfo {
    int width = 0, height = 0;
    std::array<double, 6> geotransform{0, 1, 0, 0, 0, 1};
    bool hasGeotransform = false;
    std::string crsWkt;  // empty when the raster has no CRS
};

// The geotransform of a window's grid (its origin moved to the window's first cell).
std::array<double, 6> WindowGeotransform(const GridInfo& grid, const Window& w);

// GDAL's block cache unless GDAL_CACHEMAX says otherwise.
inline constexpr long long kGdalCacheBytes = 256ll << 20;
// The same while a finished map's files are made: they read and write a few tiles at a time.
inline constexpr long long kGdalFilesCacheBytes = 16ll << 20;

// Starts GDAL once (drivers, quiet error handler: failures are reported by the callers).
void InitGdal();
// The last GDAL error message, or "" when there is none.
std::string LastGdalError();

struct DatasetCloser {
    void operator()(GDALDataset* ds) const;
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// An opened input raster: `bands` bands (checked), values read as double with nodata as NaN.
class InputRaster {
  public:
    // Opens `path` and checks its band count; `label` names its role in messages. Faults are
    // FatalErrors naming the file.
    InputRaster(const std::string& path, int bands, std::string label);
    // The same from `files`: one raster of `bands` bands (its NetCDF `variable` when one is
    // named), or one single-band file per band, all on one grid. Each file must be a regular
    // file; GDAL's virtual file systems and URLs only with `allowRemote`.
    InputRaster(const std::vector<std::string>& files, int bands, std::string label,
                const std::string& variable, bool allowRemote);
    InputRaster(InputRaster&&) noexcept;
    ~InputRaster();

    const std::string& Path() const { return path_; }
    // The files read (one, or one per band), as files of the file system.
    const std::vector<std::string>& Files() const { return files_; }
    // The names read through GDAL's virtual file systems or URLs (with allowRemote).
    const std::vector<std::string>& RemoteNames() const { return remote_; }
    // The units the raster declares (a NetCDF variable's "units"), or "".
    const std::string& DeclaredUnits() const { return units_; }
    const GridInfo& Grid() const { return grid_; }
    // FatalError naming this file when its grid differs from `ref` (of the file `refPath`).
    void CheckSameGrid(const GridInfo& ref, const std::string& refPath) const;

    // Reads the window's cells of every band into `out` (band-major: out[b * cells + row *
    // width + col]), each value unpacked by the raster's own scale and offset, then times
    // `scale` plus `offset`; nodata values and NaN become NaN.
    void Read(const Window& w, double scale, double offset, std::vector<double>& out);
    // The same values cell by cell (out[cell * bands + b]), each then times mul[b] plus add[b]
    // when `mul` is given: a single pass over Float32 rasters.
    void ReadByCell(const Window& w, double scale, double offset, const double* mul,
                    const double* add, std::vector<double>& out);
    // The same for the `count` bands from band `first` (0-based) alone: one year of a record.
    void ReadBands(const Window& w, int first, int count, double scale, double offset,
                   std::vector<double>& out);

    // The raster's block size (of band 1).
    std::array<int, 2> BlockSize() const;
    // True when a band declares a scale or an offset that its values are unpacked by.
    bool Unpacks() const;
    // The short name of the GDAL driver that reads the (first) file, as "GTiff".
    std::string DriverName() const;

  private:
    void OpenRasters(const std::vector<std::string>& names, bool allowRemote);
    // Drops the raster's cached blocks after a read of `w` when they lie wholly within it: no
    // other window needs them, and GDAL's cache stays small. Blocks that reach beyond the window
    // (strips, windows off the raster's block grid) stay for the windows beside it.
    void ReleaseBlocks(const Window& w);

    std::string path_, label_;
    int bands_;
    std::vector<DatasetPtr> ds_;  // one, or one per band
    std::vector<std::string> files_, remote_;
    std::string units_;
    GridInfo grid_;
    struct BandInfo {
        bool hasNodata = false;
        double nodata = 0;
        bool isFloat32 = false;
        double scale = 1, offset = 0;
    };
    std::vector<BandInfo> bandInfo_;
};

// FatalError unless `name` (a path, or a GDAL subdataset name DRIVER:"file":name) is a regular
// file; GDAL's virtual file systems (/vsi...) and URLs are refused unless `allowRemote`. Returns
// the file of the file system it names ("" for a remote one). `what` names its role in messages.
std::string CheckInputFile(const std::string& name, bool allowRemote,
                           const std::string& what = "the file");

// The grid of a raster as GDAL reports it.
GridInfo ReadGridInfo(GDALDataset& ds);

}  // namespace tav::map
