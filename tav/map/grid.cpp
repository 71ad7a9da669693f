/*
 * Reads the map's input rasters through GDAL and makes sure they can be combined cell by cell.
 * Constructing an InputRaster opens the file, checks its band count and keeps its grid and each
 * band's nodata, scale and offset. checkSameGrid compares that grid with a reference, and read
 * uses the kept band data to deliver a window as doubles with NaN for nodata. Failures to open,
 * match or read are raised as FatalError with the path and the raster's label.
 */
#include "tav/map/grid.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "common/errors.h"

namespace tav::map {

void InitGdal() {
    static std::once_flag once;
    // Each InputRaster constructor calls this, so the guard keeps registration to one time even
    // when rasters are opened from several threads.
    std::call_once(once, [] {
        GDALAllRegister();
        // The quiet handler stops GDAL from printing its errors; the last message stays available
        // to LastGdalError, which puts it into the exceptions.
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // The map reads each block once and writes each tile once, so a small block cache serves;
        // GDAL's default (a share of the machine's memory) would let the cache grow with the
        // grid. GDAL_CACHEMAX set by the user still decides.
        if (!CPLGetConfigOption("GDAL_CACHEMAX", nullptr)) GDALSetCacheMax64(kGdalCacheBytes);
    });
}

std::string LastGdalError() {
    const char* msg = CPLGetLastErrorMsg();
    return msg ? std::string(msg) : std::string();
}

void DatasetCloser::operator()(GDALDataset* ds) const {
    if (ds) GDALClose(GDALDataset::ToHandle(ds));
}

std::array<double, 6> windowGeotransform(const GridInfo& grid, const Window& w) {
    auto gt = grid.geotransform;
    // Only the origin moves; pixel size and rotation stay. With origin (100, 500), pixels of 10 by
    // -10 and no rotation, a window at x0 = 3, y0 = 2 starts at (130, 480).
    gt[0] = grid.geotransform[0] + w.x0 * grid.geotransform[1] + w.y0 * grid.geotransform[2];
    gt[3] = grid.geotransform[3] + w.x0 * grid.geotransform[4] + w.y0 * grid.geotransform[5];
    return gt;
}

GridInfo ReadGridInfo(GDALDataset& ds) {
    GridInfo g;
    g.width = ds.GetRasterXSize();
    g.height = ds.GetRasterYSize();
    double gt[6];
    if (ds.GetGeoTransform(gt) == CE_None) {
        g.hasGeotransform = true;
        for (int i = 0; i < 6; ++i) g.geotransform[i] = gt[i];
    }
    if (const OGRSpatialReference* srs = ds.GetSpatialRef()) {
        char* wkt = nullptr;
        const char* opts[] = {"FORMAT=WKT2_2019", nullptr};
        // GDAL allocates the text, so it is copied into the string and then released with CPLFree,
        // also when the export failed. A CRS that cannot be exported leaves crsWkt as it was.
        if (srs->exportToWkt(&wkt, opts) == OGRERR_NONE && wkt) g.crsWkt = wkt;
        CPLFree(wkt);
    }
    return g;
}

namespace {

bool sameCrs(const std::string& a, const std::string& b) {
    // Equal text settles it without parsing, and two rasters that both lack a CRS count as the
    // same. A CRS on one side only is a mismatch.
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    OGRSpatialReference sa, sb;
    if (sa.importFromWkt(a.c_str()) != OGRERR_NONE || sb.importFromWkt(b.c_str()) != OGRERR_NONE)
        return false;
    return sa.IsSame(&sb);
}

// Geotransforms written by different tools may differ in the last bits of their decimals.
bool sameGeotransform(const std::array<double, 6>& a, const std::array<double, 6>& b) {
    // Tolerances scale with the largest pixel term: for 10-unit pixels the origin may differ by
    // 1e-5 and the other terms by 1e-8. The tiny floor keeps the tolerance base above zero when
    // all four terms are 0.
    const double pixel =
        std::max({std::fabs(a[1]), std::fabs(a[2]), std::fabs(a[4]), std::fabs(a[5]), 1e-300});
    for (int i = 0; i < 6; ++i) {
        const double tol = (i == 0 || i == 3) ? pixel * 1e-6 : pixel * 1e-9;
        if (std::fabs(a[i] - b[i]) > tol) return false;
    }
    return true;
}

}  // namespace

InputRaster::InputRaster(const std::string& path, int bands, std::string label)
    : path_(path), label_(std::move(label)), bands_(bands) {
    InitGdal();
    // Clearing the old error first means that a message found after a failed open belongs to this
    // file.
    CPLErrorReset();
    ds_.reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!ds_) {
        const std::string why = LastGdalError();
        throw FatalError(path + ": cannot open the " + label_ + " raster" +
                         (why.empty() ? std::string() : ": " + why));
    }
    // The count must match exactly, because read() requests `bands_` bands and looks up a
    // bandInfo_ entry for each.
    if (ds_->GetRasterCount() != bands)
        throw FatalError(path + ": the " + label_ + " raster has " +
                         std::to_string(ds_->GetRasterCount()) + " bands, not " +
                         std::to_string(bands));
    grid_ = ReadGridInfo(*ds_);
    for (int b = 1; b <= bands; ++b) {
        GDALRasterBand* band = ds_->GetRasterBand(b);
        BandInfo info;
        int has = 0;
        info.nodata = band->GetNoDataValue(&has);
        // A NaN nodata value needs no comparison of its own, since read() already treats every NaN
        // as nodata.
        info.hasNodata = has != 0 && !std::isnan(info.nodata);
        info.isFloat32 = band->GetRasterDataType() == GDT_Float32;
        int hasScale = 0, hasOffset = 0;
        const double s = band->GetScale(&hasScale);
        const double o = band->GetOffset(&hasOffset);
        if (hasScale) info.scale = s;
        if (hasOffset) info.offset = o;
        bandInfo_.push_back(info);
    }
}

InputRaster::InputRaster(InputRaster&&) noexcept = default;
InputRaster::~InputRaster() = default;

void InputRaster::checkSameGrid(const GridInfo& ref, const std::string& refPath) const {
    const std::string head = path_ + ": the " + label_ + " raster is not on the grid of " + refPath;
    // Size is compared first, then the geotransform, then the CRS, so the message names the first
    // difference found.
    if (grid_.width != ref.width || grid_.height != ref.height)
        throw FatalError(head + " (" + std::to_string(grid_.width) + " x " +
                         std::to_string(grid_.height) + " cells, not " + std::to_string(ref.width) +
                         " x " + std::to_string(ref.height) + ")");
    if (grid_.hasGeotransform != ref.hasGeotransform ||
        !sameGeotransform(grid_.geotransform, ref.geotransform))
        throw FatalError(head + " (another geotransform)");
    if (!sameCrs(grid_.crsWkt, ref.crsWkt)) throw FatalError(head + " (another CRS)");
}

std::array<int, 2> InputRaster::blockSize() const {
    int bx = 0, by = 0;
    ds_->GetRasterBand(1)->GetBlockSize(&bx, &by);
    return {bx, by};
}

void InputRaster::read(const Window& w, double scale, double offset, std::vector<double>& out) {
    const std::size_t cells = static_cast<std::size_t>(w.cells());
    // Bands lie one after another, so cell i of 0-based band b is at b * cells + i. The zero
    // spacings passed to RasterIO ask for this packed layout, and the null band list means bands 1
    // to `bands_`.
    out.resize(cells * bands_);
    CPLErrorReset();
    if (ds_->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height, out.data(), w.width, w.height,
                      GDT_Float64, bands_, nullptr, 0, 0, 0, nullptr) != CE_None)
        throw FatalError(path_ + ": cannot read the " + label_ + " raster: " + LastGdalError());
    for (int b = 0; b < bands_; ++b) {
        const BandInfo& info = bandInfo_[b];
        // A Float32 band holds 0.1 as about 0.100000001, which differs from the double 0.1, so for
        // such bands both sides are compared as floats.
        const float nodataF = static_cast<float>(info.nodata);
        double* v = out.data() + b * cells;
        for (std::size_t i = 0; i < cells; ++i) {
            const double raw = v[i];
            const bool isNodata =
                std::isnan(raw) ||
                (info.hasNodata &&
                 (info.isFloat32 ? static_cast<float>(raw) == nodataF : raw == info.nodata));
            // Nodata is tested on the raw value, before scaling. The band's own scale and offset
            // come first, then the caller's: raw 200 with band scale 0.1 and offset 0, then scale
            // 1 and offset -5, gives 15.
            v[i] = isNodata ? NAN : (raw * info.scale + info.offset) * scale + offset;
        }
    }
}

}  // namespace tav::map
