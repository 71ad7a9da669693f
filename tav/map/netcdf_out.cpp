/*
 * Turns the finished map raster into a compressed NetCDF-4 file. WriteNetcdf first defines
 * dimensions, variables and attributes, then writes the coordinates, then copies the cells in
 * tiles of up to 256 by 256. Nc holds the open file, and its Check turns a failing status into a
 * FatalError naming the path. The CRS takes a detour: CopyGridMapping lets GDAL write a tiny file
 * and copies the attributes from there. Raster bands are read as floats, and the class variables
 * are narrowed to shorts or bytes with their own fill values.
 */
#include "tav/map/netcdf_out.h"

#include <gdal_priv.h>
#include <netcdf.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/errors.h"
#include "common/version.h"
#include "tav/map/cell_bands.h"
#include "tav/map/map_files.h"
#include "tav/map/map_palette.h"
#include "tav/map/provenance.h"

namespace tav::map {

namespace fs = std::filesystem;

namespace {

// Owns the NetCDF handle. When an exception leaves WriteNetcdf, the destructor closes the file and
// drops the status, since it must not throw; the partly written file stays on disk.
class Nc {
  public:
    explicit Nc(std::string path) : path_(std::move(path)) {}
    ~Nc() {
        if (open_) nc_close(id_);
    }
    Nc(const Nc&) = delete;
    Nc& operator=(const Nc&) = delete;

    void Check(int status) const {
        if (status != NC_NOERR)
            throw FatalError(path_ + ": cannot write the NetCDF: " + nc_strerror(status));
    }
    void CreateDataset() {
        Check(nc_create(path_.c_str(), NC_CLOBBER | NC_NETCDF4, &id_));
        open_ = true;
    }
    // open_ is cleared before nc_close, so that when Check throws on a failed close the destructor
    // does not close the same id again.
    void Close() {
        open_ = false;
        Check(nc_close(id_));
    }
    int Id() const { return id_; }
    void Text(int var, const char* name, const std::string& value) {
        Check(nc_put_att_text(id_, var, name, value.size(), value.c_str()));
    }

  private:
    std::string path_;
    int id_ = -1;
    bool open_ = false;
};

// The attributes of the grid mapping GDAL's netCDF driver writes for `srs`, read back from a
// one-cell file it makes beside the NetCDF.
void CopyGridMapping(const OGRSpatialReference& srs, const double* gt, const std::string& scratch,
                     Nc& nc, int var) {
    GDALDriver* drv = GetGDALDriverManager()->GetDriverByName("netCDF");
    if (!drv) throw FatalError("GDAL has no netCDF driver");
    {
        // GDAL completes a file when its dataset is closed, so ds lives only in this block and is
        // gone before nc_open reads the file below.
        CPLErrorReset();
        DatasetPtr ds(drv->Create(scratch.c_str(), 1, 1, 1, GDT_Byte, nullptr));
        if (!ds) throw FatalError(scratch + ": cannot write the grid mapping: " + LastGdalError());
        ds->SetSpatialRef(&srs);
        ds->SetGeoTransform(const_cast<double*>(gt));
    }
    int id = -1;
    if (nc_open(scratch.c_str(), NC_NOWRITE, &id) != NC_NOERR) {
        std::remove(scratch.c_str());
        throw FatalError(scratch + ": cannot read the grid mapping back");
    }
    int band = -1;
    size_t len = 0;
    std::string mapping;
    // The mapping variable's name is looked up through Band1 rather than assumed. When a lookup
    // fails, nothing is copied and no error is raised: the target variable then simply has no
    // mapping attributes.
    if (nc_inq_varid(id, "Band1", &band) == NC_NOERR &&
        nc_inq_attlen(id, band, "grid_mapping", &len) == NC_NOERR) {
        mapping.resize(len);
        nc_get_att_text(id, band, "grid_mapping", mapping.data());
    }
    int from = -1, natts = 0;
    if (!mapping.empty() && nc_inq_varid(id, mapping.c_str(), &from) == NC_NOERR &&
        nc_inq_varnatts(id, from, &natts) == NC_NOERR)
        for (int a = 0; a < natts; ++a) {
            char name[NC_MAX_NAME + 1];
            nc_inq_attname(id, from, a, name);
            nc_copy_att(id, from, name, nc.Id(), var);
        }
    nc_close(id);
    std::remove(scratch.c_str());
}

// A band value as a whole number of [lo, hi], or `fill` (nodata, and anything a map of this
// suite does not hold: a piece's raster is a file a user can change).
int WholeIn(float v, int lo, int hi, int fill) {
    // The range test is written as a negation so that NaN, which fails every comparison, also
    // gives `fill`. With the range 0 to 9, 7 stays 7, while 7.5 and 12 become `fill`.
    if (!(v >= lo && v <= hi) || v != std::floor(v)) return fill;
    return static_cast<int>(v);
}

// CF separates the words of flag_meanings by blanks, so a label must become a single word: "a b"
// gives "a_b". The cast is needed because isalnum is undefined for negative char values.
std::string FlagWord(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

}  // namespace

void WriteNetcdf(GDALDataset& map, const std::string& path, const MapMeta& meta) {
    const int w = map.GetRasterXSize(), h = map.GetRasterYSize();
    double gt[6] = {0, 1, 0, 0, 0, 1};
    const bool hasGt = map.GetGeoTransform(gt) == CE_None;
    const OGRSpatialReference* srs = map.GetSpatialRef();
    const bool geographic = srs && srs->IsGeographic();
    const char* yName = geographic ? "lat" : "y";
    const char* xName = geographic ? "lon" : "x";

    Nc nc(path);
    nc.CreateDataset();
    const int id = nc.Id();
    int dStart, dY, dX;
    nc.Check(nc_def_dim(id, "start", 12, &dStart));
    nc.Check(nc_def_dim(id, yName, static_cast<size_t>(h), &dY));
    nc.Check(nc_def_dim(id, xName, static_cast<size_t>(w), &dX));

    int vStart, vY, vX;
    nc.Check(nc_def_var(id, "start", NC_SHORT, 1, &dStart, &vStart));
    nc.Text(vStart, "long_name", "starting period, as the period of the year");
    nc.Text(vStart, "units", "1");
    nc.Check(nc_def_var(id, yName, NC_DOUBLE, 1, &dY, &vY));
    nc.Check(nc_def_var(id, xName, NC_DOUBLE, 1, &dX, &vX));
    if (geographic) {
        nc.Text(vY, "standard_name", "latitude");
        nc.Text(vY, "long_name", "latitude");
        nc.Text(vY, "units", "degrees_north");
        nc.Text(vX, "standard_name", "longitude");
        nc.Text(vX, "long_name", "longitude");
        nc.Text(vX, "units", "degrees_east");
    } else {
        const char* unit = "1";
        if (srs && srs->IsProjected()) {
            const double toMetre = srs->GetLinearUnits();
            unit = toMetre == 1.0 ? "m" : "1";
        }
        nc.Text(vY, "standard_name", "projection_y_coordinate");
        nc.Text(vY, "long_name", "y coordinate of the cell centre");
        nc.Text(vY, "units", unit);
        nc.Text(vX, "standard_name", "projection_x_coordinate");
        nc.Text(vX, "long_name", "x coordinate of the cell centre");
        nc.Text(vX, "units", unit);
    }

    // Stays -1 when the map has no CRS; defVar then leaves out the grid_mapping attribute, which
    // would otherwise name a variable that does not exist.
    int vCrs = -1;
    if (srs) {
        nc.Check(nc_def_var(id, "crs", NC_INT, 0, nullptr, &vCrs));
        // The scratch file goes beside the output. In an OutputSet's work folder, its leading dot
        // keeps Commit from moving it into place should it be left behind.
        CopyGridMapping(*srs, gt, (fs::path(path).parent_path() / ".crs.nc").string(), nc, vCrs);
    }

    const int d3[3] = {dStart, dY, dX};
    const int d2[2] = {dY, dX};
    // One start by one tile, the same 256 steps as the writing loop below, so each write covers a
    // whole chunk and no compressed chunk is reopened. The min is needed because a chunk may not
    // exceed a fixed dimension.
    const size_t chunk3[3] = {1, static_cast<size_t>(std::min(h, 256)),
                              static_cast<size_t>(std::min(w, 256))};
    // Defines one data variable over (start, y, x) or (y, x); chunk3 + 1 skips the start size for
    // the latter. `fill` is untyped, so it must point to a value of exactly the C type that `type`
    // stands for.
    auto defVar = [&](const char* name, nc_type type, int dims, const void* fill,
                      const std::string& longName, const std::string& units) {
        int v;
        nc.Check(nc_def_var(id, name, type, dims, dims == 3 ? d3 : d2, &v));
        nc.Check(nc_def_var_chunking(id, v, NC_CHUNKED, dims == 3 ? chunk3 : chunk3 + 1));
        nc.Check(nc_def_var_deflate(id, v, 1, 1, 4));
        nc.Check(nc_def_var_fill(id, v, 0, fill));
        nc.Check(nc_put_att(id, v, "_FillValue", type, 1, fill));
        nc.Text(v, "long_name", longName);
        nc.Text(v, "units", units);
        if (vCrs >= 0) nc.Text(v, "grid_mapping", "crs");
        return v;
    };
    const float fillF = kNodata;
    const short fillS = -9999;
    const unsigned char fillB = kClassNodata;
    const int vLgs = defVar("lgs", NC_FLOAT, 3, &fillF,
                            "length of the growing season (periods of the climate; 88 ran out of "
                            "periods, 99 death before SUMDU)",
                            "1");
    const int vOvlr = defVar("ovlr", NC_SHORT, 3, &fillS, "OVLR of the season", "1");
    const int vBestStart =
        defVar("best_start", NC_UBYTE, 2, &fillB,
               "best start: the first of the sowing window, as the period of the year", "1");
    const int vBestOvlr = defVar("best_ovlr", NC_UBYTE, 2, &fillB, "best OVLR", "1");
    const int vSize = defVar("window_size", NC_UBYTE, 2, &fillB,
                             "sowing window: number of starts at the best OVLR", "1");

    // The classes.
    std::vector<short> ovlrFlags;
    // The same OVLR values are kept twice because CF wants flag_values in the type of their
    // variable: short for ovlr, unsigned byte for best_ovlr.
    std::vector<unsigned char> ovlrFlagsB;
    std::string ovlrMeanings;
    for (const StyleEntry& e : OvlrClasses()) {
        // Nodata is already the fill value of the byte variables, so it is not listed as a flag.
        if (e.value == kClassNodata) continue;
        ovlrFlags.push_back(static_cast<short>(e.value));
        ovlrFlagsB.push_back(static_cast<unsigned char>(e.value));
        // The label's first two characters are dropped and the value is put at the end, so "3 some
        // text" would give "some_text_3". A label shorter than two characters would make substr
        // throw.
        ovlrMeanings += (ovlrMeanings.empty() ? "" : " ") + FlagWord(e.label.substr(2)) + "_" +
                        std::to_string(e.value);
    }
    nc.Check(
        nc_put_att_short(id, vOvlr, "flag_values", NC_SHORT, ovlrFlags.size(), ovlrFlags.data()));
    nc.Text(vOvlr, "flag_meanings", ovlrMeanings);
    nc.Check(nc_put_att_uchar(id, vBestOvlr, "flag_values", NC_UBYTE, ovlrFlagsB.size(),
                              ovlrFlagsB.data()));
    nc.Text(vBestOvlr, "flag_meanings", ovlrMeanings);
    std::vector<unsigned char> startFlags;
    std::string startMeanings;
    // Values and words are paired by position, so both lists must grow in the same pass and skip
    // the same entries.
    for (const StyleEntry& e : StartClasses(meta)) {
        if (e.value == kClassNodata) continue;
        startFlags.push_back(static_cast<unsigned char>(e.value));
        startMeanings += (startMeanings.empty() ? "" : " ") + FlagWord(e.label);
    }
    nc.Check(nc_put_att_uchar(id, vBestStart, "flag_values", NC_UBYTE, startFlags.size(),
                              startFlags.data()));
    nc.Text(vBestStart, "flag_meanings", startMeanings);

    nc.Text(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.Text(NC_GLOBAL, "title", meta.plant + ": growing seasons from every starting period");
    nc.Text(NC_GLOBAL, "institution", "");
    nc.Text(NC_GLOBAL, "source",
            std::string("TAV suite ") + kSuiteVersion + " (tav map, commit " +
                CommitOf(meta.provenance) + ")");
    nc.Text(NC_GLOBAL, "history", HistoryOf(meta.provenance));
    nc.Text(NC_GLOBAL, "tav_provenance", meta.provenance);
    // Ends define mode: new variables, chunking and compression belong above this line, data below
    // it.
    nc.Check(nc_enddef(id));

    // Coordinates.
    std::vector<short> starts(12);
    // The start axis keeps the order of the raster's bands; this coordinate tells which period of
    // the year each one is.
    for (int c = 1; c <= 12; ++c)
        starts[c - 1] = static_cast<short>(PeriodOfYear(meta.kind, meta.start, c));
    nc.Check(nc_put_var_short(id, vStart, starts.data()));
    std::vector<double> ys(static_cast<size_t>(h)), xs(static_cast<size_t>(w));
    // The geotransform gives cell corners, and the half step moves to the centre: with an origin
    // of 50 and a step of -0.5, row 0 lies at 49.75. Without a geotransform the plain row and
    // column numbers serve.
    for (int r = 0; r < h; ++r) ys[r] = hasGt ? gt[3] + (r + 0.5) * gt[5] : r;
    for (int c = 0; c < w; ++c) xs[c] = hasGt ? gt[0] + (c + 0.5) * gt[1] : c;
    nc.Check(nc_put_var_double(id, vY, ys.data()));
    nc.Check(nc_put_var_double(id, vX, xs.data()));

    // The cells, tile by tile.
    const int block = 256;
    std::vector<float> in;
    std::vector<short> ovlr;
    std::vector<unsigned char> b1, b2, b3;
    for (int y = 0; y < h; y += block)
        for (int x = 0; x < w; x += block) {
            // Tiles at the right and lower edges are smaller: a width of 600 gives 256, 256 and
            // 88.
            const int bw = std::min(block, w - x), bh = std::min(block, h - y);
            const size_t cells = static_cast<size_t>(bw) * bh;
            in.resize(cells * kBandCount);
            // The null band list means bands 1 to kBandCount, and the zero spacings pack them one
            // after another. Cell c of band b, counted from 0, is therefore in[b * cells + c],
            // which the indexing below relies on.
            if (map.RasterIO(GF_Read, x, y, bw, bh, in.data(), bw, bh, GDT_Float32, kBandCount,
                             nullptr, 0, 0, 0, nullptr) != CE_None)
                throw FatalError(path + ": cannot read the map: " + LastGdalError());
            for (int s = 0; s < 12; ++s) {
                const size_t st[3] = {static_cast<size_t>(s), static_cast<size_t>(y),
                                      static_cast<size_t>(x)};
                const size_t ct[3] = {1, static_cast<size_t>(bh), static_cast<size_t>(bw)};
                // LGS can go straight from the buffer: it is already float, row by row, and its
                // fill value is kNodata itself.
                nc.Check(nc_put_vara_float(id, vLgs, st, ct, in.data() + s * cells));
                ovlr.resize(cells);
                for (size_t c = 0; c < cells; ++c) {
                    // The OVLR bands follow the twelve LGS bands, so start index 3 reads band
                    // index 15.
                    const float v = in[(12 + s) * cells + c];
                    ovlr[c] = static_cast<short>(WholeIn(v, 0, 9, fillS));
                }
                nc.Check(nc_put_vara_short(id, vOvlr, st, ct, ovlr.data()));
            }
            b1.resize(cells);
            b2.resize(cells);
            b3.resize(cells);
            for (size_t c = 0; c < cells; ++c) {
                const float start = in[kBandBestStart * cells + c];
                const float best = in[kBandBestOvlr * cells + c];
                const float size = in[kBandWindowSize * cells + c];
                // The order of the tests matters: nodata first, then 0 for no best start, and only
                // then the full window. A start of 4 with a window of 12 becomes kStartAny, while
                // with a window of 3 it stays 4.
                b1[c] = static_cast<unsigned char>(start == kNodata ? kClassNodata
                                                   : start == 0     ? kStartNone
                                                   : size == 12.0f  ? kStartAny
                                                                    : static_cast<int>(start));
                b2[c] = static_cast<unsigned char>(best == kNodata ? kClassNodata
                                                                   : static_cast<int>(best));
                b3[c] = static_cast<unsigned char>(size == kNodata ? kClassNodata
                                                                   : static_cast<int>(size));
            }
            const size_t st[2] = {static_cast<size_t>(y), static_cast<size_t>(x)};
            const size_t ct[2] = {static_cast<size_t>(bh), static_cast<size_t>(bw)};
            nc.Check(nc_put_vara_uchar(id, vBestStart, st, ct, b1.data()));
            nc.Check(nc_put_vara_uchar(id, vBestOvlr, st, ct, b2.data()));
            nc.Check(nc_put_vara_uchar(id, vSize, st, ct, b3.data()));
        }
    // Closed here rather than by the destructor, because buffered data may be written only now and
    // a failure must reach the caller.
    nc.Close();
}

}  // namespace tav::map
