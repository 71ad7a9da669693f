/*
 * Makes the set of result files of one map from its finished working raster. WriteMapSet drives
 * it: while its own thread writes the full map as a cloud-optimized GeoTIFF, tasks derive the two
 * class rasters, the pictures and, on request, the NetCDF file, each reading the working raster
 * through its own handle. The two text files follow once these have succeeded. The class lists
 * from OvlrClasses and StartClasses feed both the colours and names inside a class raster and its
 * QGIS style, so the two agree. GDAL reports some write errors only through its last-error state,
 * which is why it is cleared before a write and tested after the flush or close.
 */
#include "tav/map/map_files.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "tav/map/cell_bands.h"
#include "tav/map/legend.h"
#include "tav/map/map_palette.h"
#include "tav/map/netcdf_out.h"
#include "tav/map/task_group.h"

namespace tav::map {

namespace fs = std::filesystem;

namespace {

// Escapes both kinds of quote as well, so the result can stand in an attribute. The cast to
// unsigned char keeps UTF-8 labels whole: where char is signed, bytes from 0x80 up would otherwise
// compare below 0x20 and turn into "?". Tabs and line breaks do become "?".
std::string XmlEscape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters have no place in XML 1.0 text.
                out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

// GDAL keeps this state per thread until it is reset or replaced, so the answer has a meaning only
// after a CPLErrorReset in the same thread.
bool Failed() {
    return CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal;
}

// `column` counts from 1. Kinds 1 and 2 use the label alone, 3 and 4 put "ten-day period" before
// it, and the higher kinds "week": a label "14" of kind 5 reads "week 14".
std::string PeriodName(const MapMeta& meta, int column) {
    const std::string& label = meta.labels[column - 1];
    if (meta.kind <= 2) return label;
    return (meta.kind <= 4 ? "ten-day period " : "week ") + label;
}

// "#ff8000" gives 255, 128, 0. Text that does not match leaves the missing parts at 0.
Rgb8 ParseHex(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

// A Byte class raster: its values from a function of the map's bands 25 to 27 at each cell.
struct ClassRaster {
    const char* suffix;       // "_best_ovlr"
    const char* description;  // band description
    std::vector<StyleEntry> classes;
    // Plain function pointer with one signature for both rasters; each function ignores the
    // arguments it has no use for. The result is stored in a byte, so it must lie within 0 to 255.
    int (*value)(float bestStart, float bestOvlr, float windowSize);
};

int OvlrValue(float, float ovlr, float) {
    // NaN fails the comparisons and a fraction such as 2.5 fails the floor test, so both become
    // nodata rather than being rounded into a class.
    if (ovlr >= 0 && ovlr <= 9 && ovlr == std::floor(ovlr)) return static_cast<int>(ovlr);
    return kClassNodata;
}

int StartValue(float start, float, float size) {
    return BestStartClass(start, size);
}

// Works in two stages: a tiled GeoTIFF under a hidden work name is filled tile by tile, then
// WriteCog copies it to its final name, because the COG driver builds its file from a complete
// dataset. `map` is read here and so must not be in use by another thread.
void WriteClassRaster(GDALDataset& map, const std::string& dir, const MapMeta& meta,
                      const ClassRaster& cls, int block) {
    const int w = map.GetRasterXSize(), h = map.GetRasterYSize();
    const std::string finalPath = (fs::path(dir) / (meta.plant + cls.suffix + ".tif")).string();
    const std::string work = (fs::path(dir) / ("." + meta.plant + cls.suffix + ".tif")).string();
    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    const std::string bs = std::to_string(block);
    const std::string bx = "BLOCKXSIZE=" + bs, by = "BLOCKYSIZE=" + bs;
    const char* options[] = {"TILED=YES", bx.c_str(), by.c_str(), "COMPRESS=DEFLATE", nullptr};
    // Clears what earlier calls in this thread left behind, since Failed() below would take an old
    // error for one of this file.
    CPLErrorReset();
    DatasetPtr ds(gtiff->Create(work.c_str(), w, h, 1, GDT_Byte, const_cast<char**>(options)));
    if (!ds) throw FatalError(finalPath + ": cannot create the raster: " + LastGdalError());
    double gt[6];
    // A map without a geotransform or a spatial reference is accepted, and the class raster then
    // has none either.
    if (map.GetGeoTransform(gt) == CE_None) ds->SetGeoTransform(gt);
    if (const OGRSpatialReference* srs = map.GetSpatialRef()) ds->SetSpatialRef(srs);
    for (const char* item :
         {"TAV_PLANT", "TAV_CLIMATE_KIND", "TAV_START", "TAV_PERIOD_LABELS", "TAV_PROVENANCE"})
        if (const char* v = map.GetMetadataItem(item)) ds->SetMetadataItem(item, v);
    GDALRasterBand* band = ds->GetRasterBand(1);
    band->SetDescription(cls.description);
    band->SetNoDataValue(kClassNodata);
    GDALColorTable table;
    CPLStringList names;
    std::vector<std::string> byValue(256);
    // Every value starts out fully transparent, so that one without a class does not show; the
    // loop below overwrites the values that have one.
    for (int v = 0; v < 256; ++v) {
        const GDALColorEntry none{0, 0, 0, 0};
        table.SetColorEntry(v, &none);
    }
    for (const StyleEntry& e : cls.classes) {
        const Rgb8 c = ParseHex(e.colour);
        // Nodata keeps its colour but gets alpha 0, so it is listed with the classes and still
        // drawn transparent.
        const GDALColorEntry entry{c.r, c.g, c.b,
                                   static_cast<short>(e.value == kClassNodata ? 0 : 255)};
        table.SetColorEntry(e.value, &entry);
        byValue[static_cast<std::size_t>(e.value)] = e.label;
    }
    // GDAL takes the position in this list as the pixel value, so values without a class need an
    // empty name to hold their place; leaving them out would shift the later names.
    for (const std::string& n : byValue) names.AddString(n.c_str());
    band->SetColorTable(&table);
    band->SetColorInterpretation(GCI_PaletteIndex);
    band->SetCategoryNames(names.List());

    // Sized for a full tile and reused for each one; tiles at the right and bottom edges fill only
    // the front of the buffers.
    std::vector<float> in(static_cast<std::size_t>(block) * block * 3);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(block) * block);
    // The constants count from 0 and GDAL's bands from 1. The order is that of the arguments of
    // cls.value.
    int bands[3] = {kBandBestStart + 1, kBandBestOvlr + 1, kBandWindowSize + 1};
    for (int y = 0; y < h; y += block)
        for (int x = 0; x < w; x += block) {
            // With a width of 600 and blocks of 256, the third tile starts at 512 and is 88 cells
            // wide.
            const int bw = std::min(block, w - x), bh = std::min(block, h - y);
            const std::size_t cells = static_cast<std::size_t>(bw) * bh;
            if (map.RasterIO(GF_Read, x, y, bw, bh, in.data(), bw, bh, GDT_Float32, 3, bands, 0, 0,
                             0, nullptr) != CE_None)
                throw FatalError(finalPath + ": cannot read the map: " + LastGdalError());
            // The zero spacings in the read above pack the bands one after the other, each `cells`
            // long. The offsets therefore follow the size of the current tile, not that of a full
            // block.
            for (std::size_t c = 0; c < cells; ++c)
                out[c] =
                    static_cast<std::uint8_t>(cls.value(in[c], in[cells + c], in[2 * cells + c]));
            if (band->RasterIO(GF_Write, x, y, bw, bh, out.data(), bw, bh, GDT_Byte, 0, 0,
                               nullptr) != CE_None)
                throw FatalError(finalPath + ": cannot write the raster: " + LastGdalError());
        }
    // Written tiles may still sit in the block cache; flushing brings out a late failure, such as
    // a full disk, before the copy is made.
    ds->FlushCache();
    if (Failed()) throw FatalError(finalPath + ": cannot write the raster: " + LastGdalError());
    WriteCog(*ds, finalPath, block);
    // Closed before the removal because closing can still write to the file and to its .aux.xml,
    // where GDAL keeps what the TIFF itself does not hold.
    ds.reset();
    std::remove(work.c_str());
    std::remove((work + ".aux.xml").c_str());
    WriteTextFile((fs::path(dir) / (meta.plant + cls.suffix + ".qml")).string(),
                  QgisStyle(cls.classes));
}

}  // namespace

// Start 0 is tested before the window size, so it means no season whatever the size. A window of
// 12 covers all twelve columns, so its first period says nothing: start 14 with window 3 gives 14,
// but with window 12 it gives kStartAny. NaN fails the range test and becomes nodata.
int BestStartClass(float start, float windowSize) {
    if (!(start >= 0 && start <= 52) || start != std::floor(start)) return kClassNodata;
    if (start == 0) return kStartNone;
    if (windowSize == 12.0f) return kStartAny;
    return static_cast<int>(start);
}

// These names must match what WriteMapSet and its helpers write; a file added there needs its name
// here too.
std::vector<std::string> MapSetNames(const std::string& plant, const MapSetOptions& options) {
    std::vector<std::string> names = {plant + ".tif",
                                      plant + "_best_ovlr.tif",
                                      plant + "_best_ovlr.tif.aux.xml",
                                      plant + "_best_ovlr.qml",
                                      plant + "_best_start.tif",
                                      plant + "_best_start.tif.aux.xml",
                                      plant + "_best_start.qml",
                                      plant + "_best_ovlr.png",
                                      plant + "_best_start.png",
                                      plant + "_classes.csv",
                                      plant + ".provenance.json"};
    if (options.netcdf) names.push_back(plant + ".nc");
    return names;
}

// Counts the halvings, rounded up, that bring the longer side to 1, less one. 600 goes 300, 150,
// 75, 38, 19, 10, 5, 3, 2, 1: ten steps, so 9 overviews, the last with a longer side of 2. A side
// of 1 gives 0. The long long keeps side + 1 from overflowing at the largest int.
int OverviewCount(int width, int height) {
    int n = 0;
    for (long long side = std::max(width, height); side > 1; side = (side + 1) / 2) ++n;
    return std::max(0, n - 1);
}

// Copies `src`, which stays open and belongs to the caller, into a finished file at `path`. Thread
// counts below 1 are raised to 1.
void WriteCog(GDALDataset& src, const std::string& path, int block, int threads) {
    GDALDriver* cog = GetGDALDriverManager()->GetDriverByName("COG");
    if (!cog) throw FatalError("GDAL has no COG driver");
    // The first band decides for the whole file. With YES GDAL picks the predictor that suits
    // floating-point data; byte classes are compressed without one.
    const bool isFloat = src.GetRasterBand(1)->GetRasterDataType() == GDT_Float32;
    const std::string bs = "BLOCKSIZE=" + std::to_string(block);
    const std::string count = "OVERVIEW_COUNT=" + std::to_string(OverviewCount(
                                                      src.GetRasterXSize(), src.GetRasterYSize()));
    const std::string numThreads = "NUM_THREADS=" + std::to_string(std::max(1, threads));
    const char* options[] = {bs.c_str(),
                             "COMPRESS=DEFLATE",
                             isFloat ? "PREDICTOR=YES" : "PREDICTOR=NO",
                             "RESAMPLING=NEAREST",
                             count.c_str(),
                             "BIGTIFF=IF_SAFER",
                             numThreads.c_str(),
                             nullptr};
    CPLErrorReset();
    GDALDataset* out =
        cog->CreateCopy(path.c_str(), &src, FALSE, const_cast<char**>(options), nullptr, nullptr);
    if (!out) {
        std::remove(path.c_str());
        throw FatalError(path + ": cannot write the map: " + LastGdalError());
    }
    // Closing writes what is still held back, so the error state is tested after it and not after
    // CreateCopy alone.
    GDALClose(GDALDataset::ToHandle(out));
    if (Failed()) throw FatalError(path + ": cannot write the map: " + LastGdalError());
}

// Nodata gets no palette entry, as the raster itself declares that value. Labels are escaped; the
// colours go in as they are and must be of the form #rrggbb.
std::string QgisStyle(const std::vector<StyleEntry>& entries) {
    std::string x =
        "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
        "<qgis version=\"3.22\" styleCategories=\"Symbology\">\n"
        "  <pipe>\n"
        "    <rasterrenderer type=\"paletted\" band=\"1\" opacity=\"1\" alphaBand=\"-1\">\n"
        "      <rasterTransparency/>\n"
        "      <colorPalette>\n";
    for (const StyleEntry& e : entries) {
        if (e.value == kClassNodata) continue;
        x += "        <paletteEntry value=\"" + std::to_string(e.value) + "\" color=\"" + e.colour +
             "\" alpha=\"255\" label=\"" + XmlEscape(e.label) + "\"/>\n";
    }
    x += "      </colorPalette>\n"
         "    </rasterrenderer>\n"
         "  </pipe>\n"
         "</qgis>\n";
    return x;
}

// Nodata is part of the list because WriteClassRaster needs its colour and name, while QgisStyle
// leaves it out.
std::vector<StyleEntry> OvlrClasses() {
    std::vector<StyleEntry> e;
    for (int o = 0; o <= 9; ++o)
        e.push_back({o, HexColour(OvlrColour(o)), std::to_string(o) + " " + OvlrClassName(o)});
    e.push_back({kClassNodata, HexColour(NodataColour()), "nodata"});
    return e;
}

// An entry's value is the period of the year, the number stored in the raster, while its colour
// and name come from the column.
std::vector<StyleEntry> StartClasses(const MapMeta& meta) {
    std::vector<StyleEntry> e;
    e.push_back({kStartNone, HexColour(NoSeasonColour()), kNoSeasonName});
    std::vector<std::pair<int, int>> periods;  // period of the year, column
    for (int c = 1; c <= 12; ++c) periods.emplace_back(PeriodOfYear(meta.kind, meta.start, c), c);
    // Puts the legend in calendar order. Where the twelve columns run past the end of the year,
    // the later columns hold the earlier periods and move to the front.
    std::sort(periods.begin(), periods.end());
    for (const auto& [period, column] : periods)
        e.push_back({period, HexColour(ColumnColour(column)), PeriodName(meta, column)});
    e.push_back({kStartAny, HexColour(AnyStartColour()), kAnyStartName});
    e.push_back({kClassNodata, HexColour(NodataColour()), "nodata"});
    return e;
}

// Writes the set into `dir` and throws if a part fails; `workTif` is only read and is left in
// place.
void WriteMapSet(const std::string& workTif, const std::string& dir, const MapMeta& meta,
                 const ClassCounts& counts, const MapSetOptions& options) {
    InitGdal();
    // A small block cache while the files are made: each reads and writes a few tiles at a time,
    // and a large cache only fills with tiles done with (GDAL_CACHEMAX set by the user decides).
    struct CacheLimit {
        // GDAL's cache limit holds for the whole process, so the old value is put back on every
        // way out, exceptions included. Being declared before `map` and `files`, this object is
        // destroyed after them. The min means that the limit is only ever lowered.
        long long before = GDALGetCacheMax64();
        CacheLimit() {
            if (!CPLGetConfigOption("GDAL_CACHEMAX", nullptr))
                GDALSetCacheMax64(std::min(before, kGdalFilesCacheBytes));
        }
        ~CacheLimit() { GDALSetCacheMax64(before); }
    } cacheLimit;
    // A GDAL dataset must not be used by two threads at once, so each task that needs one calls
    // this for a handle of its own.
    auto open = [&] {
        DatasetPtr map(GDALDataset::Open(workTif.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (!map) throw FatalError(workTif + ": cannot open the map: " + LastGdalError());
        return map;
    };
    DatasetPtr map = open();
    const TileSize tile = TileSizeFor(map->GetRasterXSize(), map->GetRasterYSize());
    // Blocks are square, since the COG driver takes a single BLOCKSIZE for both directions.
    const int block = std::max(tile.x, tile.y);
    // The files are independent of each other: the pool's threads make the others (each from a
    // dataset of its own) while this thread makes the COG, the largest.
    TaskGroup files(options.pool);
    // The tasks capture locals by reference, so this function must not leave its scope before
    // files.Wait() has returned.
    files.RunTask([&] {
        WriteClassRaster(*open(), dir, meta,
                         {"_best_ovlr", "best OVLR (255 nodata)", OvlrClasses(), OvlrValue}, block);
    });
    files.RunTask([&] {
        WriteClassRaster(*open(), dir, meta,
                         {"_best_start",
                          "best start: first of the sowing window (period of the year, 0 no "
                          "season, 254 any start, 255 nodata)",
                          StartClasses(meta), StartValue},
                         block);
    });
    files.RunTask([&] { WriteQuickLooks(workTif, dir); });
    if (options.netcdf)
        files.RunTask(
            [&] { WriteNetcdf(*open(), (fs::path(dir) / (meta.plant + ".nc")).string(), meta); });
    // A failure of the COG is held back rather than thrown at once, because the tasks may still be
    // running and using these locals.
    std::exception_ptr cogFailure;
    try {
        WriteCog(*map, (fs::path(dir) / (meta.plant + ".tif")).string(), block, options.threads);
    } catch (...) {
        cogFailure = std::current_exception();
    }
    map.reset();
    // The COG's failure first, as when the files were made one after the other.
    std::exception_ptr filesFailure;
    try {
        files.Wait();
    } catch (...) {
        filesFailure = std::current_exception();
    }
    // If both sides failed, only the COG's error is reported.
    if (cogFailure) std::rethrow_exception(cogFailure);
    if (filesFailure) std::rethrow_exception(filesFailure);
    // Reached only when the rasters and pictures above are complete, so a failed run does not get
    // these two files from here. The provenance must be valid JSON, or parse throws; it is written
    // again with an indent of 2.
    WriteTextFile((fs::path(dir) / (meta.plant + "_classes.csv")).string(), ClassesCsv(counts));
    WriteTextFile((fs::path(dir) / (meta.plant + ".provenance.json")).string(),
                  nlohmann::json::parse(meta.provenance).dump(2) + "\n");
}

}  // namespace tav::map
