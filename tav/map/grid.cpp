/*
 * Opens the rasters a map reads, holds the files of one raster to a common grid and hands out
 * windows of cell values as doubles. Both InputRaster constructors go through OpenRasters, which
 * fills the datasets, the grid and one BandInfo per band; the reads later index these by band
 * number. A window is read in one RasterIO per dataset, nodata becomes NaN, and the raster's own
 * scale and offset are applied before the caller's. Failures are thrown as FatalError with GDAL's
 * last message, since InitGdal silences GDAL's own printing. Only ReadByCell gives cached blocks
 * back after a read.
 */
#include "tav/map/grid.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>

#include "common/errors.h"

namespace tav::map {

// call_once makes threads that arrive together wait until the drivers are registered, so callers
// can call this before each open at little cost. With the quiet handler GDAL prints nothing; its
// text must be fetched through LastGdalError.
void InitGdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        CPLSetErrorHandler(CPLQuietErrorHandler);
        // The map reads each block once and writes each tile once, so a small block cache serves;
        // GDAL's default (a share of the machine's memory) would let the cache grow with the
        // grid. GDAL_CACHEMAX set by the user still decides.
        if (!CPLGetConfigOption("GDAL_CACHEMAX", nullptr)) GDALSetCacheMax64(kGdalCacheBytes);
        // The map reads and writes its rasters on threads of its own (--jobs), so GDAL's own
        // threads for decoding stay off when GDAL_NUM_THREADS asks for them: GDAL 3.6 decoding
        // several datasets of one file that way at once crashes (the files' compression threads
        // are given as NUM_THREADS where they are wanted). Left unset, it stays unset: set to 1
        // it also held back GDAL's COG (maps about 4% slower).
        if (CPLGetConfigOption("GDAL_NUM_THREADS", nullptr))
            CPLSetConfigOption("GDAL_NUM_THREADS", "1");
    });
}

std::string LastGdalError() {
    const char* msg = CPLGetLastErrorMsg();
    return msg ? std::string(msg) : std::string();
}

void DatasetCloser::operator()(GDALDataset* ds) const {
    if (ds) GDALClose(GDALDataset::ToHandle(ds));
}

// Terms 2 and 4 carry the shear of a rotated grid, so both pixel offsets enter both origins. With
// origin (-180, 90), cells of 0.5 and no rotation, a window at x0 = 512, y0 = 256 starts at (76,
// -38). The cell steps stay as they are.
std::array<double, 6> WindowGeotransform(const GridInfo& grid, const Window& w) {
    auto gt = grid.geotransform;
    gt[0] = grid.geotransform[0] + w.x0 * grid.geotransform[1] + w.y0 * grid.geotransform[2];
    gt[3] = grid.geotransform[3] + w.x0 * grid.geotransform[4] + w.y0 * grid.geotransform[5];
    return gt;
}

namespace {

// A NetCDF whose coordinates are latitudes and longitudes (their CF units) and that names no
// grid mapping: GDAL gives it no CRS, and CF reads it as WGS 84.
bool IsLatLonNetcdf(GDALDataset& ds) {
    // GDAL lists the attributes of a NetCDF variable as "name#attribute=value", so the units are
    // found without knowing what the coordinates are called.
    if (!ds.GetDriver() || std::string(ds.GetDriver()->GetDescription()) != "netCDF") return false;
    bool north = false, east = false;
    if (char** md = ds.GetMetadata())
        for (int i = 0; md[i]; ++i) {
            const std::string item = md[i];
            const auto eq = item.find('=');
            // In "lat#units=degrees_north" the equals sign is at 9 and "#units" starts at 3. The
            // test eq < 6 comes first because eq - 6 is unsigned and would wrap round for a short
            // name.
            if (eq == std::string::npos || eq < 6 || item.compare(eq - 6, 6, "#units") != 0)
                continue;
            const std::string v = item.substr(eq + 1);
            north = north || v == "degrees_north" || v == "degree_north" || v == "degrees_N" ||
                    v == "degreesN";
            east = east || v == "degrees_east" || v == "degree_east" || v == "degrees_E" ||
                   v == "degreesE";
        }
    // Both are needed: one axis in degrees, such as a latitude and depth section, does not make a
    // longitude and latitude grid.
    return north && east;
}

}  // namespace

// A raster without a geotransform keeps the default one and hasGeotransform stays false, so
// callers must test the flag and not the numbers. In the same way crsWkt stays empty when there is
// no CRS or its export fails.
GridInfo ReadGridInfo(GDALDataset& ds) {
    GridInfo g;
    g.width = ds.GetRasterXSize();
    g.height = ds.GetRasterYSize();
    double gt[6];
    if (ds.GetGeoTransform(gt) == CE_None) {
        g.hasGeotransform = true;
        for (int i = 0; i < 6; ++i) g.geotransform[i] = gt[i];
    }
    // Declared outside the if because srs may point to it until the export below is done.
    OGRSpatialReference wgs84;
    const OGRSpatialReference* srs = ds.GetSpatialRef();
    if (!srs && IsLatLonNetcdf(ds) && wgs84.importFromEPSG(4326) == OGRERR_NONE) srs = &wgs84;
    if (srs) {
        char* wkt = nullptr;
        const char* opts[] = {"FORMAT=WKT2_2019", nullptr};
        if (srs->exportToWkt(&wkt, opts) == OGRERR_NONE && wkt) g.crsWkt = wkt;
        // GDAL allocates the text, so it is freed with CPLFree, also after a failed export; a null
        // pointer does no harm here.
        CPLFree(wkt);
    }
    return g;
}

namespace {

// Equal texts settle most cases without parsing, and two rasters without a CRS count as the same.
// One with a CRS and one without differ. Otherwise the parsed systems are compared, because the
// same CRS can be written as different WKT.
bool SameCrs(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    OGRSpatialReference sa, sb;
    if (sa.importFromWkt(a.c_str()) != OGRERR_NONE || sb.importFromWkt(b.c_str()) != OGRERR_NONE)
        return false;
    return sa.IsSame(&sb);
}

// Geotransforms written by different tools may differ in the last bits of their decimals.
bool SameGeotransform(const std::array<double, 6>& a, const std::array<double, 6>& b) {
    // The largest step sets the measure, so the tolerance follows the units of the grid, degrees
    // or metres. The tiny floor keeps it above zero if all four terms are zero.
    const double pixel =
        std::max({std::fabs(a[1]), std::fabs(a[2]), std::fabs(a[4]), std::fabs(a[5]), 1e-300});
    for (int i = 0; i < 6; ++i) {
        // The origin may be off by a millionth of a cell, the steps by a thousandth of that, as an
        // error in a step adds up over the columns. Cells of 0.5 allow 5e-7 in the origin and
        // 5e-10 in the steps.
        const double tol = (i == 0 || i == 3) ? pixel * 1e-6 : pixel * 1e-9;
        if (std::fabs(a[i] - b[i]) > tol) return false;
    }
    return true;
}

}  // namespace

std::string CheckInputFile(const std::string& name, bool allowRemote, const std::string& what) {
    std::string file = name;
    // For NETCDF:"/data/a.nc":tmin the mark :" is at 6 and the file is what stands between the
    // quotes, /data/a.nc. A slash before the mark means a plain path that happens to contain it,
    // so the name is then kept whole; a name with no slash at all passes, as npos is greater than
    // q1.
    const std::size_t q1 = name.find(":\"");
    if (q1 != std::string::npos && q1 > 0 && name.find('/') > q1) {
        const std::size_t q2 = name.find('"', q1 + 2);
        if (q2 != std::string::npos) file = name.substr(q1 + 2, q2 - q1 - 2);
    }
    // Tested on the extracted file, so a subdataset name that wraps a /vsi path or a URL counts as
    // remote too.
    const bool remote = file.rfind("/vsi", 0) == 0 || file.find("://") != std::string::npos;
    if (remote) {
        if (!allowRemote)
            throw FatalError(name +
                             ": GDAL virtual file systems and URLs are not read unless "
                             "--allow-remote is given");
        return "";
    }
    // stat follows symbolic links, so a link to a regular file is accepted, while a directory,
    // pipe or device is refused before GDAL opens it.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        throw FatalError(file + ": cannot open " + what + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw FatalError(file + ": cannot open " + what + ": not a regular file");
    return file;
}

InputRaster::InputRaster(const std::string& path, int bands, std::string label)
    : path_(path), label_(std::move(label)), bands_(bands) {
    OpenRasters({path}, false);
}

// The list must not be empty, since path_ is taken from its first entry. The variable is used only
// with a single file, where path_ becomes the subdataset name that GDAL opens and that messages
// show; with several files it is ignored.
InputRaster::InputRaster(const std::vector<std::string>& files, int bands, std::string label,
                         const std::string& variable, bool allowRemote)
    : path_(files.front()), label_(std::move(label)), bands_(bands) {
    if (files.size() == 1 && !variable.empty())
        path_ = "NETCDF:\"" + files.front() + "\":" + variable;
    OpenRasters(files.size() == 1 ? std::vector<std::string>{path_} : files, allowRemote);
}

// Keeps ds_ and bandInfo_ in band order. With one name a single dataset holds all bands; with
// several, dataset i holds band i alone, which is why the number of names must equal bands_. The
// readers tell the two layouts apart by ds_.size().
void InputRaster::OpenRasters(const std::vector<std::string>& names, bool allowRemote) {
    InitGdal();
    const bool perBand = names.size() > 1;
    if (perBand && static_cast<int>(names.size()) != bands_)
        throw FatalError(path_ + ": the " + label_ + " raster is given as " +
                         std::to_string(names.size()) + " files, not " + std::to_string(bands_));
    for (const std::string& name : names) {
        const std::string file = CheckInputFile(name, allowRemote, "the " + label_ + " raster");
        (file.empty() ? remote_ : files_).push_back(file.empty() ? name : file);
        // Clears an older message, so that LastGdalError below can only speak of this open.
        CPLErrorReset();
        DatasetPtr ds(GDALDataset::Open(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (!ds) {
            const std::string why = LastGdalError();
            throw FatalError(name + ": cannot open the " + label_ + " raster" +
                             (why.empty() ? std::string() : ": " + why));
        }
        const int want = perBand ? 1 : bands_;
        if (ds->GetRasterCount() != want) {
            // A file of several variables (NetCDF, HDF) shows them as subdatasets.
            std::string variables;
            if (char** sub = ds->GetMetadata("SUBDATASETS"))
                for (int i = 0; sub[i]; ++i) {
                    // From an entry like SUBDATASET_1_NAME=NETCDF:"a.nc":tmin only "tmin" is kept;
                    // the matching _DESC entries are skipped. Without a colon rfind gives npos,
                    // and npos + 1 is 0, so the whole name is shown.
                    const std::string entry = sub[i];
                    const auto eq = entry.find('=');
                    if (entry.find("_NAME=") == std::string::npos || eq == std::string::npos)
                        continue;
                    const std::string full = entry.substr(eq + 1);
                    const auto colon = full.rfind(':');
                    variables += (variables.empty() ? "" : ", ") + full.substr(colon + 1);
                }
            // A container with several variables opens with no bands of its own, which tells it
            // from a raster that has bands but the wrong number of them.
            if (!variables.empty() && ds->GetRasterCount() == 0)
                throw FatalError(name + ": the " + label_ +
                                 " raster file holds several variables (" + variables +
                                 "): name one with \"variable\"");
            throw FatalError(name + ": the " + label_ + " raster has " +
                             std::to_string(ds->GetRasterCount()) + " bands, not " +
                             std::to_string(want));
        }
        const GridInfo g = ReadGridInfo(*ds);
        // The first file sets the grid and the units; the later ones are only compared with it.
        if (ds_.empty()) {
            grid_ = g;
            if (ds->GetDriver() && std::string(ds->GetDriver()->GetDescription()) == "netCDF")
                units_ = ds->GetRasterBand(1)->GetUnitType();
        } else {
            const std::string head = name + ": the " + label_ +
                                     " raster of one period is not on "
                                     "the grid of " +
                                     names.front();
            if (g.width != grid_.width || g.height != grid_.height)
                throw FatalError(head + " (" + std::to_string(g.width) + " x " +
                                 std::to_string(g.height) + " cells)");
            if (g.hasGeotransform != grid_.hasGeotransform ||
                !SameGeotransform(g.geotransform, grid_.geotransform))
                throw FatalError(head + " (another geotransform)");
            if (!SameCrs(g.crsWkt, grid_.crsWkt)) throw FatalError(head + " (another CRS)");
        }
        for (int b = 1; b <= want; ++b) {
            GDALRasterBand* band = ds->GetRasterBand(b);
            BandInfo info;
            int has = 0;
            info.nodata = band->GetNoDataValue(&has);
            // A nodata value of NaN is not recorded, because the reads treat NaN as nodata in any
            // case and an equality test with NaN would never hold.
            info.hasNodata = has != 0 && !std::isnan(info.nodata);
            info.isFloat32 = band->GetRasterDataType() == GDT_Float32;
            int hasScale = 0, hasOffset = 0;
            const double s = band->GetScale(&hasScale);
            const double o = band->GetOffset(&hasOffset);
            // Without a declared scale or offset the defaults 1 and 0 stay, so the unpacking
            // formula can run for every band unconditionally.
            if (hasScale) info.scale = s;
            if (hasOffset) info.offset = o;
            bandInfo_.push_back(info);
        }
        ds_.push_back(std::move(ds));
    }
}

InputRaster::InputRaster(InputRaster&&) noexcept = default;
InputRaster::~InputRaster() = default;

// Compares this raster with another one, where OpenRasters compares the files within one raster.
// Size comes first, then geotransform, then CRS, so the message names the first difference found.
void InputRaster::CheckSameGrid(const GridInfo& ref, const std::string& refPath) const {
    const std::string head = path_ + ": the " + label_ + " raster is not on the grid of " + refPath;
    if (grid_.width != ref.width || grid_.height != ref.height)
        throw FatalError(head + " (" + std::to_string(grid_.width) + " x " +
                         std::to_string(grid_.height) + " cells, not " + std::to_string(ref.width) +
                         " x " + std::to_string(ref.height) + ")");
    if (grid_.hasGeotransform != ref.hasGeotransform ||
        !SameGeotransform(grid_.geotransform, ref.geotransform))
        throw FatalError(head + " (another geotransform)");
    if (!SameCrs(grid_.crsWkt, ref.crsWkt)) throw FatalError(head + " (another CRS)");
}

std::array<int, 2> InputRaster::BlockSize() const {
    int bx = 0, by = 0;
    ds_.front()->GetRasterBand(1)->GetBlockSize(&bx, &by);
    return {bx, by};
}

bool InputRaster::Unpacks() const {
    for (const BandInfo& b : bandInfo_)
        if (b.scale != 1 || b.offset != 0) return true;
    return false;
}

std::string InputRaster::DriverName() const {
    GDALDriver* d = ds_.front()->GetDriver();
    return d ? d->GetDescription() : "";
}

void InputRaster::Read(const Window& w, double scale, double offset, std::vector<double>& out) {
    ReadBands(w, 0, bands_, scale, offset, out);
}

// first + count must not exceed bands_. Bands lie one after another in `out`, counted from
// `first`: band first + b starts at b * cells. `out` is resized, so a caller can keep one buffer
// for many windows.
void InputRaster::ReadBands(const Window& w, int first, int count, double scale, double offset,
                            std::vector<double>& out) {
    const std::size_t cells = static_cast<std::size_t>(w.Cells());
    out.resize(cells * count);
    CPLErrorReset();
    if (ds_.size() == 1) {
        std::vector<int> bandList(static_cast<std::size_t>(count));
        // GDAL counts bands from 1: first = 12 and count = 12 ask for bands 13 to 24.
        for (int b = 0; b < count; ++b) bandList[b] = first + b + 1;
        if (ds_.front()->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height, out.data(), w.width,
                                  w.height, GDT_Float64, count, bandList.data(), 0, 0, 0,
                                  nullptr) != CE_None)
            throw FatalError(path_ + ": cannot read the " + label_ + " raster: " + LastGdalError());
    } else {
        // Here each band is band 1 of its own dataset, and the pointer offset puts it where the
        // single-dataset read would.
        for (int b = 0; b < count; ++b)
            if (ds_[first + b]->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height,
                                         out.data() + b * cells, w.width, w.height, GDT_Float64, 1,
                                         nullptr, 0, 0, 0, nullptr) != CE_None)
                throw FatalError((static_cast<std::size_t>(first + b) < files_.size()
                                      ? files_[first + b]
                                      : path_) +
                                 ": cannot read the " + label_ + " raster: " + LastGdalError());
    }
    for (int b = 0; b < count; ++b) {
        const BandInfo& info = bandInfo_[first + b];
        // A Float32 band can declare a nodata value that a float cannot hold exactly: -99.9 is
        // stored as about -99.9000015. Read as double, the cell would not equal -99.9, so both
        // sides are compared as floats.
        const float nodataF = static_cast<float>(info.nodata);
        double* v = out.data() + b * cells;
        for (std::size_t i = 0; i < cells; ++i) {
            const double raw = v[i];
            const bool isNodata =
                std::isnan(raw) ||
                (info.hasNodata &&
                 (info.isFloat32 ? static_cast<float>(raw) == nodataF : raw == info.nodata));
            // Nodata is tested on the stored value, before unpacking changes it. A raw 2950 with
            // the raster's scale 0.1 and offset -273.15 gives 21.85, to which the caller's scale
            // and offset are then applied.
            v[i] = isNodata ? NAN : (raw * info.scale + info.offset) * scale + offset;
        }
    }
}

void InputRaster::ReleaseBlocks(const Window& w) {
    for (const DatasetPtr& ds : ds_) {
        int bx = 0, by = 0;
        ds->GetRasterBand(1)->GetBlockSize(&bx, &by);
        // A side is whole when it starts on a block edge and ends on one or at the grid's edge.
        // With 256-cell blocks and 1000 columns, 232 columns from 768 pass because 768 + 232 =
        // 1000; 300 columns from 256 do not. Both sides must pass, as the flush covers the
        // dataset's whole cache and not just this window.
        auto whole = [](int from, int size, int block, int total) {
            return block > 0 && from % block == 0 && (size % block == 0 || from + size == total);
        };
        if (whole(w.x0, w.width, bx, grid_.width) && whole(w.y0, w.height, by, grid_.height))
            ds->FlushCache();
    }
}

// `mul` and `add` go together and hold one value per band; `add` is not read when `mul` is null.
// Both paths must give the same numbers as Read, so a change to the nodata test or the unpacking
// in ReadBands belongs here too.
void InputRaster::ReadByCell(const Window& w, double scale, double offset, const double* mul,
                             const double* add, std::vector<double>& out) {
    const std::size_t cells = static_cast<std::size_t>(w.Cells());
    const std::size_t bands = static_cast<std::size_t>(bands_);
    const bool float32 = std::all_of(bandInfo_.begin(), bandInfo_.end(),
                                     [](const BandInfo& b) { return b.isFloat32; });
    if (!float32) {
        // Kept per thread between calls, so a run of windows does not allocate anew each time.
        thread_local std::vector<double> byBand;
        Read(w, scale, offset, byBand);
        // The values are already copied to byBand, so the cached blocks can go before the
        // reordering.
        ReleaseBlocks(w);
        out.resize(cells * bands);
        for (std::size_t b = 0; b < bands; ++b) {
            const double* v = byBand.data() + b * cells;
            // Band b is written with a stride: with 12 bands, cell 2 of band 3 lands at 2 * 12 + 3
            // = 27.
            double* to = out.data() + b;
            if (mul)
                for (std::size_t c = 0; c < cells; ++c) to[c * bands] = v[c] * mul[b] + add[b];
            else
                for (std::size_t c = 0; c < cells; ++c) to[c * bands] = v[c];
        }
        return;
    }
    // Float32 as it is stored, widened here exactly as GDAL widens it.
    thread_local std::vector<float> raw;
    // Floats take half the room of the doubles in the other path, and each value is converted and
    // put in its place in one step.
    raw.resize(cells * bands);
    CPLErrorReset();
    if (ds_.size() == 1) {
        // With a null band list GDAL reads the first bands_ bands in order.
        if (ds_.front()->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height, raw.data(), w.width,
                                  w.height, GDT_Float32, bands_, nullptr, 0, 0, 0,
                                  nullptr) != CE_None)
            throw FatalError(path_ + ": cannot read the " + label_ + " raster: " + LastGdalError());
    } else {
        for (int b = 0; b < bands_; ++b)
            if (ds_[b]->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height, raw.data() + b * cells,
                                 w.width, w.height, GDT_Float32, 1, nullptr, 0, 0, 0,
                                 nullptr) != CE_None)
                throw FatalError((static_cast<std::size_t>(b) < files_.size() ? files_[b] : path_) +
                                 ": cannot read the " + label_ + " raster: " + LastGdalError());
    }
    ReleaseBlocks(w);
    out.resize(cells * bands);
    for (std::size_t b = 0; b < bands; ++b) {
        const BandInfo& info = bandInfo_[b];
        const float nodataF = static_cast<float>(info.nodata);
        const float* v = raw.data() + b * cells;
        double* to = out.data() + b;
        for (std::size_t c = 0; c < cells; ++c) {
            const float f = v[c];
            // The float is widened before any arithmetic, so the sums are done in double as in
            // ReadBands. A NaN passes unchanged through mul and add below.
            double x = std::isnan(f) || (info.hasNodata && f == nodataF)
                           ? NAN
                           : (static_cast<double>(f) * info.scale + info.offset) * scale + offset;
            if (mul) x = x * mul[b] + add[b];
            to[c * bands] = x;
        }
    }
}

}  // namespace tav::map
