/*
 * Builds the small inputs of the map tests and reads the results back. WriteClimateGrid samples a
 * grid's climate function once per cell, writes one 12-band GeoTIFF per item through WriteRaster,
 * then a grid.json that names them. VariedGrid supplies such a function from the Des Moines
 * averages, and MapArgs the arguments of a run over the result. The readers return plain vectors,
 * so tests can compare rasters value by value; GDAL failures on create, open, read and write are
 * thrown as runtime_error.
 */
#include "tests/map/map_fixture.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace tav::map::test {

void WriteRaster(const std::string& path, const RasterLayout& layout,
                 const std::function<double(int, int, int)>& value) {
    GDALAllRegister();
    GDALDriver* drv = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* ds = drv->Create(path.c_str(), layout.width, layout.height, layout.bands,
                                  layout.float64 ? GDT_Float64 : GDT_Float32, nullptr);
    if (!ds) throw std::runtime_error("cannot create " + path);
    double gt[6];
    for (int i = 0; i < 6; ++i) gt[i] = layout.geotransform[i];
    ds->SetGeoTransform(gt);
    if (layout.epsg) {
        OGRSpatialReference srs;
        srs.importFromEPSG(layout.epsg);
        ds->SetSpatialRef(&srs);
    }
    std::vector<double> row(layout.width);
    for (int b = 0; b < layout.bands; ++b) {
        // GDAL counts bands from 1 while the value callback counts from 0, so callback band 0
        // fills raster band 1.
        GDALRasterBand* band = ds->GetRasterBand(b + 1);
        if (layout.nodata) band->SetNoDataValue(*layout.nodata);
        for (int r = 0; r < layout.height; ++r) {
            for (int c = 0; c < layout.width; ++c) row[c] = value(b, c, r);
            // The row buffer is always double; GDAL converts it when the file's bands are Float32.
            if (band->RasterIO(GF_Write, 0, r, layout.width, 1, row.data(), layout.width, 1,
                               GDT_Float64, 0, 0) != CE_None)
                throw std::runtime_error("cannot write " + path);
        }
    }
    // Closing flushes what GDAL still holds in its cache, so the file is complete for whoever
    // opens it next.
    GDALClose(ds);
}

namespace {

GDALDataset* OpenOrThrow(const std::string& path) {
    GDALAllRegister();
    GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    if (!ds) throw std::runtime_error("cannot open " + path);
    return ds;
}

}  // namespace

std::vector<float> ReadBand(const std::string& path, int band, int* width, int* height) {
    GDALDataset* ds = OpenOrThrow(path);
    const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize();
    // Widening before the multiplication keeps the cell count from overflowing int.
    std::vector<float> v(static_cast<std::size_t>(w) * h);
    if (ds->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, w, h, v.data(), w, h, GDT_Float32, 0, 0) !=
        CE_None)
        throw std::runtime_error("cannot read " + path);
    GDALClose(ds);
    if (width) *width = w;
    if (height) *height = h;
    return v;
}

std::vector<float> ReadAllBands(const std::string& path) {
    GDALDataset* ds = OpenOrThrow(path);
    const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize(), n = ds->GetRasterCount();
    std::vector<float> v(static_cast<std::size_t>(w) * h * n);
    // A null band list means all n bands in order, and zero spacings mean tightly packed. Cell i
    // of 0-based band b therefore lies at b * w * h + i.
    if (ds->RasterIO(GF_Read, 0, 0, w, h, v.data(), w, h, GDT_Float32, n, nullptr, 0, 0, 0,
                     nullptr) != CE_None)
        throw std::runtime_error("cannot read " + path);
    GDALClose(ds);
    return v;
}

std::array<double, 6> ReadGeotransform(const std::string& path) {
    GDALDataset* ds = OpenOrThrow(path);
    double gt[6];
    ds->GetGeoTransform(gt);
    GDALClose(ds);
    return {gt[0], gt[1], gt[2], gt[3], gt[4], gt[5]};
}

std::array<double, 6> DegreeGrid(double topLatitude) {
    // A geotransform gives the outer corner of the first cell, not its centre. With topLatitude 45
    // the top edge is 45.5, so row 0 is centred at 45 and row 1 at 44.
    return {0.0, 1.0, 0.0, topLatitude + 0.5, 0.0, -1.0};
}

std::string RunDiff(const e2e::Result& r) {
    return "status " + std::to_string(r.status) + "\nstderr: " + r.err + "\nstdout: " + r.out;
}

}  // namespace tav::map::test

#include <filesystem>
#include <fstream>

#include "tav/map/manifest.h"

namespace tav::map::test {

void WriteClimateGrid(const e2e::Scratch& s, const std::string& dir, const ClimateGrid& g) {
    std::filesystem::create_directories(s.Path(dir));
    std::vector<std::optional<ClimateInput>> cells;
    // Each cell's climate is computed once and kept row by row, because the writer below asks for
    // it again for every item and band.
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c) cells.push_back(g.climate(c, r));
    RasterLayout layout;
    layout.width = g.width;
    layout.height = g.height;
    layout.geotransform = g.geotransform;
    layout.epsg = g.epsg;
    layout.nodata = kTestNodata;
    std::string items;
    for (int i = 0; i < 11; ++i) {
        // Without day length neither the raster nor its manifest entry is made.
        if (i == kDaylength && !g.withDaylength) continue;
        const std::string name = kItemNames[i];
        WriteRaster(s.Path(dir + "/" + name + ".tif"), layout, [&](int band, int c, int r) {
            const auto& cell = cells[static_cast<std::size_t>(r) * g.width + c];
            return cell ? static_cast<double>(cell->items[i][band]) : kTestNodata;
        });
        // The manifest names bare files, as the rasters lie beside it in the same folder. The
        // comma goes before every entry but the first.
        items += std::string(items.empty() ? "" : ",") + "\"" + name + "\":\"" + name + ".tif\"";
    }
    s.Write(dir + "/grid.json", "{\"kind\":" + std::to_string(g.kind) + ",\"start\":" +
                                    std::to_string(g.start) + ",\"items\":{" + items + "}}\n");
}

ClimateInput VariedClimate(const ClimateInput& base, int col, int row) {
    ClimateInput c = base;
    for (int p = 0; p < 12; ++p) {
        // The shifts repeat at different steps: temperatures every 9 columns (column 0 gives -4
        // for tmax, column 8 gives +4), wind_max every 5 rows (row 4 gives +40, row 5 gives 0).
        // Rain grows by 7 per row without wrapping.
        c.items[kRain][p] += static_cast<float>(7 * row);
        c.items[6][p] += static_cast<float>(col % 9 - 4);    // tmax
        c.items[7][p] += static_cast<float>(col % 9 - 4);    // tmin
        c.items[8][p] += static_cast<float>(col % 9 - 6);    // tlow
        c.items[10][p] += static_cast<float>(row % 5 * 10);  // wind_max
    }
    return c;
}

std::vector<std::string> MapArgs(const std::string& grid, const std::string& out) {
    return {"--plant", "PLANTS/GENERAL/MAIZE.PLT",
            "--soil",  "SOILS/DEEPLOAM.SOL",
            "--grid",  grid,
            "-o",      out,
            "--quiet"};
}

// Lookup finds this operator because the callers are in the same namespace; std::vector's own
// namespace would not lead to it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

ClimateGrid VariedGrid(const e2e::Scratch& s, int width, int height) {
    const ClimateInput base = LoadClimateInput(s.Path(kDesMoines));
    ClimateGrid g;
    g.width = width;
    g.height = height;
    // The base climate is captured by value since the function outlives this call.
    g.climate = [base](int c, int r) -> std::optional<ClimateInput> {
        // Cell (4, 0) gives 28 % 23 = 5 and is nodata, as is (6, 3) with 51 % 23. Small grids can
        // miss the pattern: 4 by 3 has no nodata cell.
        if ((c * 7 + r * 3) % 23 == 5) return std::nullopt;  // a sprinkling of nodata cells
        return VariedClimate(base, c, r);
    };
    return g;
}

std::vector<std::string> FilesIn(const e2e::Scratch& s, const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(s.Path(dir)))
        names.push_back(e.path().filename());
    // Directory iteration has no defined order, so sorting is what makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Command(const std::string& cmd) {
    std::string out;
    // If the shell cannot be started the result is an empty string. The command's exit status is
    // dropped, so callers judge by the text and add 2>&1 when they want the errors too.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace tav::map::test
