// What a GIS user meets: the map and its class rasters as COGs with colour tables and styles, the
// NetCDF, the provenance record, the climate grids users have (NetCDF variables, one file per
// month, other units), and the kept-file rules of the outputs.
#include <fcntl.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tav/map/cell_bands.h"
#include "tav/map/map_files.h"
#include "tests/map/map_fixture.h"

namespace tav::map::test {
namespace {

namespace fs = std::filesystem;
using e2e::Result;
using e2e::Scratch;
using nlohmann::json;

// Runs a Python program under Debian's python3 in the scratch directory; its standard output.
std::string Python(const Scratch& s, const std::string& program) {
    // Each call overwrites script.py. The script runs from the scratch directory, so its relative
    // paths match those given to the programs, and standard error is merged in so that a traceback
    // shows up in the failed comparison.
    s.Write("script.py", program);
    return Command("cd " + s.Path("") + " && /usr/bin/python3 script.py 2>&1");
}

bool GdalinfoWorks() {
    // The output has to begin with GDAL. A shell's complaint about a missing command is caught by
    // 2>&1 and starts differently, so it counts as not working.
    return Command("gdalinfo --version 2>&1").find("GDAL") == 0;
}

// A grid whose starts tie: every start of the cell (0, 0) rates alike at Oxford's averages, so
// the window is "any start"; the other cells vary.
ClimateGrid TiedGrid(const Scratch& s) {
    ClimateGrid g = VariedGrid(s, 7, 5);
    const ClimateInput oxford = LoadClimateInput(s.Path("CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"));
    // The earlier function is copied out before g.climate is replaced; the new one falls back on
    // that copy for the cells it does not handle itself.
    const auto varied = g.climate;
    g.climate = [varied, oxford](int c, int r) -> std::optional<ClimateInput> {
        if (c == 0 && r == 0) return oxford;
        return varied(c, r);
    };
    return g;
}

// Recomputes the sowing window from the per-start bands, checks the class rasters against the
// map's own bands, then lets gdalinfo, GDAL's validator and a Python script look at the files from
// outside.
TEST(MapGis, TheMapAndItsClassRastersAreCogsWithTheirColoursAndNames) {
    Scratch s;
    WriteClimateGrid(s, "g", TiedGrid(s));
    const Result r =
        s.Execute("tav-map", "",
                  {"--plant", "PLANTS/GENERAL/WHEAT.PLT", "--soil", "SOILS/DEEPLOAM.SOL", "--grid",
                   "g/grid.json", "-o", "out", "--quiet"});
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    const std::string map = s.Path("out/WHEAT.tif");
    // Band order of the map: 1 to 12 hold the LGS of each start, 13 to 24 the OVLR of each start,
    // then best start, best OVLR, window size and window mask.
    const std::vector<float> start = ReadBand(map, 25), best = ReadBand(map, 26),
                             size = ReadBand(map, 27), mask = ReadBand(map, 28);
    const std::vector<float> lgs = ReadAllBands(map);
    // 7 columns by 5 rows, the size TiedGrid asks for.
    const std::size_t cells = 35;
    // The sowing window: its size counts the starts whose season reaches the best OVLR, and the
    // mask has their bits.
    bool anyStart = false;
    for (std::size_t c = 0; c < cells; ++c) {
        // The grid has nodata cells at (4, 0) and (6, 3), so this branch does run; size and mask
        // must carry nodata there too, not 0.
        if (best[c] == kNodata) {
            EXPECT_EQ(size[c], kNodata);
            EXPECT_EQ(mask[c], kNodata);
            continue;
        }
        int n = 0, bits = 0;
        for (int j = 0; j < 12; ++j) {
            // The vector is band-major and counts bands from 0. For start 3 (j = 2) of cell 4, the
            // LGS is at 2 * 35 + 4 = 74 and the OVLR at 14 * 35 + 4 = 494.
            const float l = lgs[j * cells + c], o = lgs[(12 + j) * cells + c];
            // A start whose LGS is 88 or 99 stays out of the window even when its OVLR equals the
            // best.
            if (l != 88 && l != 99 && o == best[c]) {
                ++n;
                bits |= 1 << j;
            }
        }
        EXPECT_EQ(size[c], n) << c;
        EXPECT_EQ(mask[c], bits) << c;
        if (n > 0) {
            // bits & -bits keeps the lowest set bit, so the best start has to be the
            // lowest-numbered start in the window. Starts 3 and 4 give bits 4 + 8 = 12, whose
            // lowest bit 4 is 1 << 2, hence start 3.
            EXPECT_EQ(bits & -bits, 1 << (static_cast<int>(start[c]) - 1)) << c;
        }
        anyStart = anyStart || n == 12;
    }
    // Makes sure the grid really contains a full window; otherwise the class 254 below would go
    // untested.
    EXPECT_EQ(size[0], 12) << "the tied cell";
    EXPECT_TRUE(anyStart);

    // The class rasters hold the classes of bands 25 to 27.
    const std::vector<float> ovlrClass = ReadBand(s.Path("out/WHEAT_best_ovlr.tif"), 1);
    const std::vector<float> startClass = ReadBand(s.Path("out/WHEAT_best_start.tif"), 1);
    for (std::size_t c = 0; c < cells; ++c) {
        EXPECT_EQ(ovlrClass[c], best[c] == kNodata ? 255 : best[c]) << c;
        // The order of the cases matters. A full window has start 1 in band 25, as its lowest bit
        // is set, yet its class is 254; nodata and "no season" are settled before the size is
        // looked at.
        const float expected = start[c] == kNodata ? 255
                               : start[c] == 0     ? 0
                               : size[c] == 12     ? 254
                                                   : start[c];
        EXPECT_EQ(startClass[c], expected) << c;
    }

    // The value checks above need no outside tool and have already run. Skipping here leaves out
    // the rest of the test, the Python checks included.
    if (!GdalinfoWorks()) GTEST_SKIP() << "no gdalinfo";
    const std::string info = Command("gdalinfo " + map + " 2>&1");
    // The overview sizes are 7x5 halved and rounded down twice: 3x2, then 1x1. A different grid
    // size in TiedGrid would change them.
    for (const char* expected :
         {"LAYOUT=COG", "COMPRESSION=DEFLATE", "Band 28 Block=16x16 Type=Float32",
          "Overviews: 3x2, 1x1",
          "Description = sowing window: number of starts at the best OVLR (0 none)",
          "Description = sowing window: its starts as a mask (start j sets bit j-1)",
          "TAV_PROVENANCE={"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
    struct Case {
        const char* file;
        std::vector<std::string> expected;
    };
    for (const Case& c :
         {Case{"out/WHEAT_best_ovlr.tif",
               {"LAYOUT=COG", "Type=Byte, ColorInterp=Palette", "Overviews: 3x2, 1x1",
                "NoData Value=255", "Color Table (RGB with 256 entries)", "0: 0 high",
                "4: 4 moderate", "9: 9 rapid death"}},
          Case{"out/WHEAT_best_start.tif",
               {"LAYOUT=COG", "Type=Byte, ColorInterp=Palette", "NoData Value=255",
                "Color Table (RGB with 256 entries)", "0: no season", "1: Jan", "12: Dec",
                "254: any start"}}}) {
        const std::string text = Command("gdalinfo " + s.Path(c.file) + " 2>&1");
        for (const std::string& e : c.expected)
            EXPECT_NE(text.find(e), std::string::npos) << c.file << ": " << e << "\n" << text;
    }

    // GDAL's own validator of the layout.
    for (const char* f : {"out/WHEAT.tif", "out/WHEAT_best_ovlr.tif", "out/WHEAT_best_start.tif"})
        EXPECT_NE(Python(s, std::string("from osgeo_utils.samples import "
                                        "validate_cloud_optimized_geotiff as v\n"
                                        "print(v.validate(\"") +
                                f + "\"))\n")
                      .find("([], [], "),
                  std::string::npos)
            << f;

    // Each style parses as XML and gives every class its value, colour and label, as the colour
    // table does.
    const std::string styles = Python(s, R"(
import xml.etree.ElementTree as ET
from osgeo import gdal
for name in ["WHEAT_best_ovlr", "WHEAT_best_start"]:
    entries = ET.parse("out/" + name + ".qml").getroot().findall(".//colorPalette/paletteEntry")
    ds = gdal.Open("out/" + name + ".tif")
    table = ds.GetRasterBand(1).GetColorTable()
    names = gdal.Info(ds, format="json")["bands"][0]["categories"]
    ok = all(table.GetColorEntry(int(e.get("value")))[:3] ==
             tuple(int(e.get("color")[i:i + 2], 16) for i in (1, 3, 5)) and
             names[int(e.get("value"))] == e.get("label") for e in entries)
    print(name, len(entries), ok, " ".join(e.get("value") for e in entries))
)");
    // The 10 entries are OVLR 0 to 9; the 14 are "no season", twelve months and "any start".
    // Nodata 255 has no entry in either style. True means that each entry's colour (without alpha)
    // and label agree with the raster's own table and category names.
    EXPECT_EQ(styles,
              "WHEAT_best_ovlr 10 True 0 1 2 3 4 5 6 7 8 9\n"
              "WHEAT_best_start 14 True 0 1 2 3 4 5 6 7 8 9 10 11 12 254\n");
}

// Compares the NetCDF with the GeoTIFFs of the same run, so any difference comes from the writing
// and not from the computation.
TEST(MapGis, TheNetcdfHoldsTheValuesOfTheGeotiffsWithTheirClasses) {
    Scratch s;
    WriteClimateGrid(s, "g", TiedGrid(s));
    const Result r =
        s.Execute("tav-map", "", MapArgs() + std::vector<std::string>{"--format", "netcdf"});
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    // The script turns -9999 and 255 into NaN and compares with equal_nan, so nodata has to fall
    // on the same cells in both formats. Indexes are 0-based here: tif[26] is band 27, the window
    // size.
    const std::string check = Python(s, R"(
import numpy as np, xarray as xr
from osgeo import gdal
d = xr.open_dataset("out/MAIZE.nc")
tif = gdal.Open("out/MAIZE.tif").ReadAsArray().astype("float64")
tif[tif == -9999] = np.nan
def same(a, b):
    return bool(np.array_equal(np.asarray(a, dtype="float64"), b, equal_nan=True))
def cls(name):
    v = gdal.Open("out/MAIZE_" + name + ".tif").ReadAsArray().astype("float64")
    v[v == 255] = np.nan
    return v
print(d.attrs["Conventions"], repr(d.attrs["institution"]), d.attrs["source"].startswith("TAV suite"))
print(list(d.sizes.items()))
print(same(d.lgs, tif[0:12]), same(d.ovlr, tif[12:24]), same(d.window_size, tif[26]))
print(same(d.best_ovlr, cls("best_ovlr")), same(d.best_start, cls("best_start")))
print(d.best_ovlr.attrs["flag_meanings"])
print(list(d.best_ovlr.attrs["flag_values"]))
print(d.best_start.attrs["flag_meanings"])
print(d.lgs.attrs["grid_mapping"], d.crs.attrs["grid_mapping_name"], d.lat.attrs["units"])
print(list(d.lat.values[:2]), list(d.lon.values[:2]), list(d.start.values[:3]))
print(d.attrs["history"])
)");
    // Coordinates are cell centres, hence 45.0 and 0.5 for the first cell. The history line holds
    // the inputs alone: -o, --quiet and --format were given to the run but do not appear in it.
    EXPECT_EQ(check,
              "CF-1.8 '' True\n"
              "[('start', 12), ('lat', 5), ('lon', 7)]\n"
              "True True True\n"
              "True True\n"
              "high_0 high_1 high_2 moderate_3 moderate_4 low_5 low_6 nil_7 nil_8 rapid_death_9\n"
              "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]\n"
              "no_season Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec any_start\n"
              "crs latitude_longitude degrees_north\n"
              "[45.0, 44.0] [0.5, 1.5] [1, 2, 3]\n"
              "tav map --plant PLANTS/GENERAL/MAIZE.PLT --soil SOILS/DEEPLOAM.SOL --grid "
              "g/grid.json\n");
    if (!GdalinfoWorks()) GTEST_SKIP() << "no gdalinfo";
    const std::string info =
        Command("gdalinfo 'NETCDF:\"" + s.Path("out/MAIZE.nc") + "\":best_ovlr' 2>&1");
    // gdalinfo reports the corner of the grid, half a cell above and left of the first centre:
    // 45.5 and 0 against 45.0 and 0.5.
    for (const char* expected : {"Size is 7, 5", "Origin = (0.000000000000000,45.500000000000000)",
                                 "GEOGCRS[\"WGS 84\"", "best_ovlr#flag_meanings=high_0"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
}

TEST(MapGis, TheProvenanceNamesEveryInputAndNothingOfTheRunsPlace) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 5, 4));
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "a")).status, 0);
    // The second run differs in folder, number of jobs and format, none of which may leave a trace
    // in the files compared below.
    ASSERT_EQ(s.Execute("tav-map", "",
                        MapArgs("g/grid.json", "b/deeper") +
                            std::vector<std::string>{"--jobs", "3", "--format", "netcdf"})
                  .status,
              0);
    for (const char* f : {"MAIZE.tif", "MAIZE_best_ovlr.tif", "MAIZE_best_start.tif",
                          "MAIZE.provenance.json", "MAIZE_best_start.qml"})
        EXPECT_TRUE(s.Read(std::string("a/") + f) == s.Read(std::string("b/deeper/") + f)) << f;
    const json p = json::parse(s.Read("a/MAIZE.provenance.json"));
    EXPECT_EQ(p["suite"]["version"], "1.0.0");
    // 40 characters is the length of a full Git SHA-1 id; an abbreviated one would fail.
    EXPECT_EQ(p["suite"]["commit"].get<std::string>().size(), 40u) << p.dump();
    EXPECT_EQ(p["options"],
              json::parse(R"({"plant": "PLANTS/GENERAL/MAIZE.PLT", "soil": "SOILS/DEEPLOAM.SOL",
                              "grid": "g/grid.json", "kind": 2, "start": 1, "window": null})"));
    EXPECT_EQ(p["manifest"], json::parse(s.Read("g/grid.json")));
    std::vector<std::string> roles;
    for (const json& in : p["inputs"]) {
        roles.push_back(in["role"]);
        const std::string path = in["path"];
        // The recorded paths are relative to the directory the run was started in, so they resolve
        // against the scratch directory.
        EXPECT_EQ(in["size"], fs::file_size(s.Path(path))) << path;
        // sha256sum prints the digest, then the file name. cut keeps the 64 hex digits and ends
        // the line, which is why a newline is added on the other side.
        EXPECT_EQ(Command("sha256sum " + s.Path(path) + " | cut -c1-64"),
                  in["sha256"].get<std::string>() + "\n")
            << path;
    }
    // The order is part of the check: plant, manifest and soil, then the eleven climate items.
    EXPECT_EQ(roles, (std::vector<std::string>{"plant", "manifest", "soil", "rain", "evap", "irrig",
                                               "flood", "daylength", "solar", "tmax", "tmin",
                                               "tlow", "wind", "wind_max"}));
    const std::string text = s.Read("a/MAIZE.provenance.json");
    // The search covers the whole text, keys as well as values. The folder name is looked for with
    // its quotes, since a bare letter a would be found in any word.
    for (const char* absent : {"\"a\"", "jobs", "quiet", "shard", "time"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// Pieces made with --shard; returns the folder.
void MakePieces(const Scratch& s, const std::string& dir) {
    // Writes the two halves of one map, each a GeoTIFF such as MAIZE.map-1-of-2.tif with a
    // .piece.json sidecar. Calling it again replaces pieces a test has altered. A failed ASSERT
    // leaves this function but not the calling test.
    for (int i = 1; i <= 2; ++i) {
        const Result r =
            s.Execute("tav-map", "",
                      MapArgs("g/grid.json", dir) +
                          std::vector<std::string>{"--shard", std::to_string(i) + "/2"});
        ASSERT_EQ(r.status, 0) << RunDiff(r);
    }
}

TEST(MapMerge, TavMergeOfPiecesWritesTheSetOfOneRunNetcdfIncluded) {
    Scratch s;
    // The grid is tall so that its rows make more than one block and both shards have some to work
    // on.
    WriteClimateGrid(s, "g", VariedGrid(s, 2, 300));
    const std::vector<std::string> netcdf = {"--format", "netcdf"};
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "one") + netcdf).status, 0);
    MakePieces(s, "p");
    const Result m =
        s.Execute("tav", "", {"merge", "--format", "netcdf", "-o", "m", "--quiet", "p"});
    ASSERT_EQ(m.status, 0) << RunDiff(m);
    // The names are compared first because the loop below walks the single run's files and would
    // not notice an extra one in the merged set.
    EXPECT_EQ(FilesIn(s, "m"), FilesIn(s, "one"));
    for (const std::string& f : FilesIn(s, "one"))
        EXPECT_TRUE(s.Read("m/" + f) == s.Read("one/" + f)) << f;
}

// A piece whose values no map holds, with a sidecar that matches it: the merge writes them as
// nodata in the classes, never casting them.
TEST(MapMerge, ValuesNoMapHoldsBecomeNodataInTheClasses) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 2, 300));
    MakePieces(s, "p");
    const std::string piece = s.Path("p/MAIZE.map-1-of-2.tif");
    {
        GDALAllRegister();
        GDALDataset* ds = GDALDataset::Open(piece.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE);
        ASSERT_NE(ds, nullptr);
        // Three ways for a float to be no class: 1e30 is beyond int, where a cast is undefined;
        // NaN has no integer value; 3.5 is in range, but truncation would turn it into start 3.
        float huge = 1e30f, nan = NAN, fraction = 3.5f;
        ASSERT_EQ(
            ds->GetRasterBand(25)->RasterIO(GF_Write, 0, 0, 1, 1, &huge, 1, 1, GDT_Float32, 0, 0),
            CE_None);
        ASSERT_EQ(
            ds->GetRasterBand(26)->RasterIO(GF_Write, 0, 0, 1, 1, &nan, 1, 1, GDT_Float32, 0, 0),
            CE_None);
        // Offsets are column, then row. Cell (0, 0) gets the huge best start and the NaN best
        // OVLR; cell (1, 0) gets the fractional best start and a huge value in band 13, the OVLR
        // of start 1.
        ASSERT_EQ(ds->GetRasterBand(25)->RasterIO(GF_Write, 1, 0, 1, 1, &fraction, 1, 1,
                                                  GDT_Float32, 0, 0),
                  CE_None);
        ASSERT_EQ(
            ds->GetRasterBand(13)->RasterIO(GF_Write, 1, 0, 1, 1, &huge, 1, 1, GDT_Float32, 0, 0),
            CE_None);
        // The file has to be closed, and so flushed, before its checksum is taken below.
        GDALClose(ds);
    }
    json sidecar = json::parse(s.Read("p/MAIZE.map-1-of-2.tif.piece.json"));
    // Without a fresh checksum the merge would refuse the piece as altered and never reach the odd
    // values. substr drops the newline that follows the digest.
    sidecar["sha256"] = Command("sha256sum " + piece + " | cut -c1-64").substr(0, 64);
    s.Write("p/MAIZE.map-1-of-2.tif.piece.json", sidecar.dump(2));
    const Result m =
        s.Execute("tav-map", "", {"merge", "-o", "m", "--quiet", "--format", "netcdf", "p"});
    ASSERT_EQ(m.status, 0) << RunDiff(m);
    // Cell 0 had 1e30 and cell 1 had 3.5 as best start; both must come out as 255.
    EXPECT_EQ(ReadBand(s.Path("m/MAIZE_best_start.tif"), 1)[0], 255);
    EXPECT_EQ(ReadBand(s.Path("m/MAIZE_best_start.tif"), 1)[1], 255);
    EXPECT_EQ(ReadBand(s.Path("m/MAIZE_best_ovlr.tif"), 1)[0], 255);
    EXPECT_NE(s.Read("m/MAIZE_classes.csv").find("nodata,nodata,"), std::string::npos);
}

TEST(MapMerge, PiecesOfAnotherProvenanceBadCountsOrAlteredDataAreRefused) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 2, 300));  // two blocks of rows: a piece each
    MakePieces(s, "p");
    const std::string sidecar = "p/MAIZE.map-2-of-2.tif.piece.json";
    // The untouched sidecar is kept parsed in j, and each case edits a fresh copy, so faults do
    // not add up and each message has a single cause.
    const std::string good = s.Read(sidecar);
    const json j = json::parse(good);
    struct Case {
        std::function<void(json&)> edit;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {[](json& p) { p["provenance"]["suite"]["commit"] = "another"; },
              "p/MAIZE.map-2-of-2.tif.piece.json: this piece's provenance differs from that of "
              "p/MAIZE.map-1-of-2.tif.piece.json"},
             {[](json& p) { p["warnings"]["cells"][0] = -1; }, "a warning count is negative"},
             {[](json& p) { p["warnings"]["cells"][1] = 2.5; },
              "a warning count is not a whole number"},
             {[](json& p) { p["warnings"]["unknown_classes"]["7"] = -3; },
              "the count of soil class 7 is negative"},
             {[](json& p) { p["warnings"]["cells"][0] = 18446744073709551615ull; },
              "a warning count is beyond the counts a map can hold"},
             {[](json& p) { p["schema"] = 1; }, "a piece of schema 1, not 2"},
             {[](json& p) { p["sha256"] = std::string(64, '0'); },
              "p/MAIZE.map-2-of-2.tif: the piece's data do not match the checksum of its "
              "sidecar"}}) {
        json bad = j;
        c.edit(bad);
        s.Write(sidecar, bad.dump(2));
        const Result r = s.Execute("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
        EXPECT_EQ(r.status, 1) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.expected << "\n" << r.err;
        // A refused merge must not leave a map behind. All cases share the folder m, so a map
        // written by one of them would also fail those after it.
        EXPECT_FALSE(s.Exists("m/MAIZE.tif")) << c.expected;
    }
    // Counts that each fit but whose sum does not.
    json big = j;
    // This is 2^63 - 1, the largest signed 64-bit value, put together in steps that do not
    // overflow themselves. Adding the 2^62 of the first piece goes past it, though each count fits
    // alone.
    big["warnings"]["cells"][0] = (1LL << 62) + ((1LL << 62) - 1);
    s.Write(sidecar, big.dump(2));
    json first = json::parse(s.Read("p/MAIZE.map-1-of-2.tif.piece.json"));
    first["warnings"]["cells"][0] = 1LL << 62;
    s.Write("p/MAIZE.map-1-of-2.tif.piece.json", first.dump(2));
    const Result sum = s.Execute("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
    EXPECT_EQ(sum.status, 1);
    EXPECT_NE(sum.err.find("the warning counts of the pieces overflow"), std::string::npos)
        << sum.err;

    // Data changed behind the sidecar's back, same size.
    MakePieces(s, "p");
    std::string piece = s.Read("p/MAIZE.map-1-of-2.tif");
    // Flipping the lowest bit of the last byte keeps the size, so a size check could not notice
    // it. The pieces were made anew just before, which gives both sidecars valid counts again.
    piece[piece.size() - 1] = static_cast<char>(piece[piece.size() - 1] ^ 1);
    s.Write("p/MAIZE.map-1-of-2.tif", piece);
    const Result altered = s.Execute("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
    EXPECT_EQ(altered.status, 1);
    EXPECT_NE(altered.err.find("do not match the checksum"), std::string::npos) << altered.err;
    EXPECT_FALSE(s.Exists("m/MAIZE.tif"));
}

}  // namespace
}  // namespace tav::map::test

namespace tav::map::test {
namespace {

// The prepared GeoTIFFs of g/ (°C, mm, km/h, MJ/m²/day) as users get them: in one NetCDF with CF
// units, and as one file per month.
const char* const kUserFiles = R"(
import numpy as np, netCDF4
from osgeo import gdal
days = np.array([31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31], dtype="float64")
def read(name):
    return gdal.Open("g/" + name + ".tif").ReadAsArray().astype("float64")
nc = netCDF4.Dataset("g/clim.nc", "w")
nc.createDimension("time", 12)
nc.createDimension("lat", 3)
nc.createDimension("lon", 4)
nc.createVariable("time", "f8", ("time",))[:] = np.arange(12)
lat = nc.createVariable("lat", "f8", ("lat",))
lat[:] = [45.0, 44.0, 43.0]
lat.units = "degrees_north"
lon = nc.createVariable("lon", "f8", ("lon",))
lon[:] = [0.5, 1.5, 2.5, 3.5]
lon.units = "degrees_east"
convert = {"tmax": ("K", lambda v, d: v + 273.15),
           "tmin": ("degF", lambda v, d: v * 9 / 5 + 32),
           "rain": ("kg m-2 s-1", lambda v, d: v / (86400 * d)),
           "wind": ("m s-1", lambda v, d: v / 3.6),
           "solar": ("J m-2", lambda v, d: v * 1e6)}
for name, (units, f) in convert.items():
    v = read(name)
    out = np.where(v == -9999, -9999, f(v, days[:, None, None]))
    var = nc.createVariable(name, "f8", ("time", "lat", "lon"), fill_value=-9999.0)
    var.units = units
    var[:] = out
nc.close()
for b in range(12):
    gdal.Translate("g/tlow_%02d.tif" % (b + 1), "g/tlow.tif", bandList=[b + 1])
    gdal.Translate("g/evap-%d.tif" % (b + 1), "g/evap.tif", bandList=[b + 1])
print("made")
)";

// Feeds the same climate to the program twice, first as prepared rasters and then in users'
// formats and units, and expects the same map. The manifest that works is then spoilt one item at
// a time to check the error messages.
TEST(MapInputs, NetcdfVariablesMonthlyFilesAndUnitsGiveTheMapOfThePreparedRasters) {
    Scratch s;
    // The script writes its dimensions and coordinates by hand: 3 latitudes from 45 down and 4
    // longitudes from 0.5. They have to match this size and the default DegreeGrid(45).
    WriteClimateGrid(s, "g", VariedGrid(s, 4, 3));
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "prepared")).status, 0);
    // Standard error is merged into the output, so even a warning from the script fails this
    // comparison.
    ASSERT_EQ(Python(s, kUserFiles), "made\n");
    json m = json::parse(s.Read("g/grid.json"));
    // No units are given here, so they have to come from the variables themselves: K, degF, m s-1
    // and J m-2.
    for (const char* v : {"tmax", "tmin", "wind", "solar"})
        m["items"][v] = {{"path", "clim.nc"}, {"variable", v}};
    // GDAL's own subdataset name is another way to reach a variable, with the path still relative
    // to the manifest. Rain is stored as a rate, so the length of the month matters: 62 mm in
    // January is 62 / (86400 * 31) kg m-2 s-1.
    m["items"]["rain"] = "NETCDF:\"clim.nc\":rain";
    // The period is padded to two digits, so this stands for tlow_01.tif to tlow_12.tif, the names
    // the script wrote.
    m["items"]["tlow"] = "tlow_{period:02}.tif";
    json list = json::array();
    for (int i = 1; i <= 12; ++i) list.push_back("evap-" + std::to_string(i) + ".tif");
    // The twelve files are listed in period order, as the list has no other link between a file
    // and its month.
    m["items"]["evap"] = {{"path", list}, {"units", "mm"}};
    s.Write("g/user.json", m.dump(2));
    const Result r = s.Execute("tav-map", "", MapArgs("g/user.json", "user"));
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    // The comparison is exact over all bands: a unit conversion may not shift a single result. For
    // example, 20 degrees is stored as 293.15 K, and 18 km/h as 5 m/s.
    EXPECT_EQ(ReadAllBands(s.Path("user/MAIZE.tif")), ReadAllBands(s.Path("prepared/MAIZE.tif")));
    // The provenance names each file read: the NetCDF once per item, the twelve monthly files.
    const json p = json::parse(s.Read("user/MAIZE.provenance.json"));
    int tlowFiles = 0;
    // Each comparison adds 0 or 1, so this counts the records whose role is tlow.
    for (const json& in : p["inputs"]) tlowFiles += in["role"] == "tlow";
    EXPECT_EQ(tlowFiles, 12);

    // Faults name the file and what is wrong.
    struct Case {
        const char* item;
        json value;
        const char* expected;
    };
    // Each case swaps one item of the working manifest. The {period} case shows why padding
    // matters: it looks for tlow_1.tif while the script wrote tlow_01.tif.
    for (const Case& c : std::vector<Case>{
             {"tmax", "clim.nc",
              "g/clim.nc: the \"tmax\" raster file holds several variables (tmax, "
              "tmin, rain, wind, solar): name one with \"variable\""},
             {"tmax",
              {{"path", "tmax.tif"}, {"units", "furlongs"}},
              "g/tmax.tif: unknown units \"furlongs\" for the item \"tmax\" (known: degC, K, "
              "degF)"},
             {"rain",
              {{"path", "clim.nc"}, {"variable", "tmax"}},
              "unknown units \"K\" for the item \"rain\""},
             {"evap", json::array({"evap-1.tif", "evap-2.tif"}),
              "item \"evap\": a list of 2 files, not 12 (one per period)"},
             {"tlow", "tlow_{period:2}.tif", "is not one of {period} or {period:0N}"},
             {"tlow", "tlow_{period}.tif", "g/tlow_1.tif: cannot open the \"tlow\" raster"},
             {"wind", "/vsicurl/http://example.invalid/wind.tif",
              "/vsicurl/http://example.invalid/wind.tif: GDAL virtual file systems and URLs are "
              "not read unless --allow-remote is given"},
             {"wind", "https://example.invalid/wind.tif", "unless --allow-remote is given"},
             {"wind", ".", "g/.: cannot open the \"wind\" raster: not a regular file"}}) {
        json bad = m;
        bad["items"][c.item] = c.value;
        s.Write("g/bad.json", bad.dump());
        const Result e = s.Execute("tav-map", "", MapArgs("g/bad.json", "bad"));
        EXPECT_EQ(e.status, 1) << c.expected;
        EXPECT_NE(e.err.find(c.expected), std::string::npos) << c.expected << "\n" << e.err;
        // The output folder must not exist either, so a faulty input has to be found before
        // anything is created.
        EXPECT_FALSE(s.Exists("bad")) << c.expected;
    }
    // --allow-remote lets GDAL try (here a port of this machine where nothing listens).
    json remote = m;
    // Nothing is fetched from outside the machine. The message changes from "not read unless" to
    // "cannot open", which shows that the option let the path through to GDAL.
    remote["items"]["wind"] = "/vsicurl/http://127.0.0.1:1/wind.tif";
    s.Write("g/remote.json", remote.dump());
    const Result e =
        s.Execute("tav-map", "",
                  MapArgs("g/remote.json", "bad") + std::vector<std::string>{"--allow-remote"});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("/vsicurl/http://127.0.0.1:1/wind.tif: cannot open the \"wind\" raster"),
              std::string::npos)
        << e.err;
}

TEST(MapInputs, TheManifestAndSoilTableAreRegularFilesOfTheSuitesSize) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 3, 2));
    // A plain open of a FIFO for reading waits for a writer, and here none ever comes, so a run
    // that does not look at the file type first could hang the test.
    ASSERT_EQ(::mkfifo(s.Path("g/fifo.json").c_str(), 0600), 0);
    // One byte more than 64 MiB: 67108865 spaces.
    s.Write("g/big.json", std::string((64 << 20) + 1, ' '));
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    RasterLayout one;
    one.width = 3;
    one.height = 2;
    one.bands = 1;
    one.geotransform = DegreeGrid(45);
    // The soil raster has the size and position of the climate grid, so the cases that use it
    // differ from a valid run in the soil table alone.
    WriteRaster(s.Path("g/soil.tif"), one, [](int, int, int) { return 1; });
    // The list ends with the option itself, and each case adds the path that follows it.
    const std::vector<std::string> soilTable = {"--plant",     "PLANTS/GENERAL/MAIZE.PLT",
                                                "--soil-grid", "g/soil.tif",
                                                "--grid",      "g/grid.json",
                                                "-o",          "out",
                                                "--soil-table"};
    for (const Case& c : std::vector<Case>{
             {MapArgs("g/fifo.json"), "cannot open g/fifo.json: it is a FIFO, not a regular file"},
             {MapArgs("g/big.json"), "cannot read g/big.json: it is larger than the 64 MiB"},
             {MapArgs("/dev/zero"), "cannot open /dev/zero: it is a device, not a regular file"},
             {soilTable + std::vector<std::string>{"/dev/zero"},
              "cannot open /dev/zero: it is a device, not a regular file"},
             {soilTable + std::vector<std::string>{"g/fifo.json"},
              "cannot open g/fifo.json: it is a FIFO, not a regular file"},
             {{"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil-grid", "g/fifo.json", "--soil-table",
               "GRIDS/SYNTHETIC/soils.csv", "--grid", "g/grid.json", "-o", "out"},
              "g/fifo.json: cannot open the soil class raster: not a regular file"},
             {{"--plant", "g/fifo.json", "--soil", "SOILS/DEEPLOAM.SOL", "--grid", "g/grid.json",
               "-o", "out"},
              "cannot open the plant file g/fifo.json: it is a FIFO, not a regular file"}}) {
        const Result r = s.Execute("tav-map", "", c.args);
        EXPECT_EQ(r.status, 1) << c.expected;
        // The message has to open standard error, prefix included; finding it somewhere later is
        // not enough.
        EXPECT_EQ(r.err.rfind(std::string("tav map: ") + c.expected, 0), 0u) << r.err;
        EXPECT_FALSE(s.Exists("out")) << c.expected;
    }
}

TEST(MapOutputs, ReadOnlyOutputsStayAndReplacedOnesKeepTheirPermissions) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 3, 2));
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs()).status, 0);
    const std::string tif = s.Read("out/MAIZE.tif");
    // A marker in place of the real table: while it reads "old", no run has replaced this file.
    // Its mode is then set to 0604, unusual enough to be told from a default one.
    s.Write("out/MAIZE_classes.csv", "old\n");
    ::chmod(s.Path("out/MAIZE_classes.csv").c_str(), 0604);
    ::chmod(s.Path("out/MAIZE.tif").c_str(), 0444);
    const Result refused = s.Execute("tav-map", "", MapArgs());
    EXPECT_EQ(refused.status, 1);
    // One read-only file stops the whole set. The table is writable and could have been replaced,
    // but it must keep its marker.
    EXPECT_EQ(refused.err, "tav map: cannot replace out/MAIZE.tif: it is read-only\n");
    EXPECT_EQ(s.Read("out/MAIZE_classes.csv"), "old\n") << "the set is replaced whole or not";
    EXPECT_TRUE(s.Read("out/MAIZE.tif") == tif);

    ::chmod(s.Path("out/MAIZE.tif").c_str(), 0644);
    // A run stopped among its moves left its list: the next run finishes it first; a stopped
    // run's folder without a list is removed.
    fs::create_directories(s.Path("out/.MAIZE.set-999999999"));
    // Work folders end in a process id, and these numbers are above the highest id Linux gives
    // out, so no live process can own them. MOVES lists the file names still to be moved out of
    // the folder.
    s.Write("out/.MAIZE.set-999999999/MAIZE_note.txt", "moved\n");
    s.Write("out/.MAIZE.set-999999999/MOVES", "MAIZE_note.txt\n");
    fs::create_directories(s.Path("out/.MAIZE.set-999999998"));
    // This folder has no MOVES, so its half-written map must be thrown away, not moved over the
    // real one.
    s.Write("out/.MAIZE.set-999999998/MAIZE.tif", "half");
    const Result r = s.Execute("tav-map", "", MapArgs());
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    EXPECT_NE(s.Read("out/MAIZE_classes.csv"), "old\n");
    struct stat st {};
    ASSERT_EQ(::stat(s.Path("out/MAIZE_classes.csv").c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. The content is new by now, but
    // the mode is still the one set on the old file.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // The note existed in the left-over folder alone, so finding it here proves that the list was
    // followed.
    EXPECT_EQ(s.Read("out/MAIZE_note.txt"), "moved\n");
    // FilesIn lists hidden names too, so a left-over work folder would show up here.
    for (const std::string& name : FilesIn(s, "out")) EXPECT_NE(name[0], '.') << name;
}

// Starts tav-map in the scratch directory, without waiting.
pid_t Start(const Scratch& s, const std::vector<std::string>& args) {
    // If fork fails, the parent returns -1, which the caller's ASSERT_GT catches. The child leaves
    // through _exit, so it never runs the test program's own exit handlers or later tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The arguments hold paths relative to the scratch directory, so the child has to be there
        // before the program starts.
        if (::chdir(s.Path("").c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        const std::string exe = std::string(TAV_BIN_DIR) + "/tav-map";
        // execv wants pointers to non-const char. They point into exe and args, which stay alive
        // until the call replaces the process, and the list must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

TEST(MapOutputs, TerminatingSignalsLeaveNoWorkFilesAndTheOldSet) {
    Scratch s;
    // 40000 cells, and a single job below, make the run long enough for a signal to arrive while
    // it is still writing.
    WriteClimateGrid(s, "g", VariedGrid(s, 200, 200));
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs()).status, 0);
    const std::string old = s.Read("out/MAIZE_classes.csv");
    // The listing of a finished run, hidden names included, is what the folder is held against
    // after each signal.
    const std::vector<std::string> names = FilesIn(s, "out");
    int killed = 0;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1}) {
        const pid_t pid = Start(s, MapArgs() + std::vector<std::string>{"--jobs", "1"});
        ASSERT_GT(pid, 0);
        // Once its work folder is there, the run is writing its new set.
        const std::string work = s.Path("out/.MAIZE.set-" + std::to_string(pid));
        int status = 0;
        bool ended = false;
        // Polls without sleeping so as to lose no time before the signal. WNOHANG returns 0 while
        // the run goes on; when it returns the pid, the child has been reaped and must be neither
        // signalled nor waited for again.
        while (!fs::exists(work))
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
        if (!ended) {
            ::kill(pid, sig);
            ::waitpid(pid, &status, 0);
        }
        // A run may also finish between the check for its folder and the signal. That is no
        // failure as long as its status is 0.
        if (ended || !WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            continue;  // the run was through before the signal came
        }
        // The process must be seen to die of the signal itself, not to exit with a status of its
        // own after tidying up.
        EXPECT_EQ(WTERMSIG(status), sig);
        ++killed;
        // The old set, or the new one (the same files, whole: the inputs are the same).
        EXPECT_EQ(FilesIn(s, "out"), names) << sig;
        // Checked inside the loop, before the next run starts, because a later run clears away the
        // leftovers of a stopped one and would hide them.
        EXPECT_EQ(s.Read("out/MAIZE_classes.csv"), old);
    }
    // Without at least one run stopped by a signal, the checks in the loop were never reached and
    // the test would prove nothing.
    EXPECT_GT(killed, 0) << "every run was through before its signal";
}

}  // namespace
}  // namespace tav::map::test
