// What a GIS user meets: the map and its class rasters as COGs with colour tables and styles, the
// NetCDF, the provenance record, the climate grids users have (NetCDF variables, one file per
// month, other units), and the kept-file rules of the outputs.
#include <fcntl.h>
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
std::string python(const Scratch& s, const std::string& program) {
    s.write("script.py", program);
    return command("cd " + s.path("") + " && /usr/bin/python3 script.py 2>&1");
}

bool gdalinfoWorks() {
    return command("gdalinfo --version 2>&1").find("GDAL") == 0;
}

// A grid whose starts tie: every start of the cell (0, 0) rates alike at Oxford's averages, so
// the window is "any start"; the other cells vary.
ClimateGrid tiedGrid(const Scratch& s) {
    ClimateGrid g = variedGrid(s, 7, 5);
    const ClimateInput oxford = LoadClimateInput(s.path("CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"));
    const auto varied = g.climate;
    g.climate = [varied, oxford](int c, int r) -> std::optional<ClimateInput> {
        if (c == 0 && r == 0) return oxford;
        return varied(c, r);
    };
    return g;
}

TEST(MapGis, TheMapAndItsClassRastersAreCogsWithTheirColoursAndNames) {
    Scratch s;
    writeClimateGrid(s, "g", tiedGrid(s));
    const Result r = s.run("tav-map", "",
                           {"--plant", "PLANTS/GENERAL/WHEAT.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
                            "--grid", "g/grid.json", "-o", "out", "--quiet"});
    ASSERT_EQ(r.status, 0) << runDiff(r);
    const std::string map = s.path("out/WHEAT.tif");
    const std::vector<float> start = readBand(map, 25), best = readBand(map, 26),
                             size = readBand(map, 27), mask = readBand(map, 28);
    const std::vector<float> lgs = readAllBands(map);
    const std::size_t cells = 35;
    // The sowing window: its size counts the starts whose season reaches the best OVLR, and the
    // mask has their bits.
    bool anyStart = false;
    for (std::size_t c = 0; c < cells; ++c) {
        if (best[c] == kNodata) {
            EXPECT_EQ(size[c], kNodata);
            EXPECT_EQ(mask[c], kNodata);
            continue;
        }
        int n = 0, bits = 0;
        for (int j = 0; j < 12; ++j) {
            const float l = lgs[j * cells + c], o = lgs[(12 + j) * cells + c];
            if (l != 88 && l != 99 && o == best[c]) {
                ++n;
                bits |= 1 << j;
            }
        }
        EXPECT_EQ(size[c], n) << c;
        EXPECT_EQ(mask[c], bits) << c;
        if (n > 0) EXPECT_EQ(bits & -bits, 1 << (static_cast<int>(start[c]) - 1)) << c;
        anyStart = anyStart || n == 12;
    }
    EXPECT_EQ(size[0], 12) << "the tied cell";
    EXPECT_TRUE(anyStart);

    // The class rasters hold the classes of bands 25 to 27.
    const std::vector<float> ovlrClass = readBand(s.path("out/WHEAT_best_ovlr.tif"), 1);
    const std::vector<float> startClass = readBand(s.path("out/WHEAT_best_start.tif"), 1);
    for (std::size_t c = 0; c < cells; ++c) {
        EXPECT_EQ(ovlrClass[c], best[c] == kNodata ? 255 : best[c]) << c;
        const float expected = start[c] == kNodata ? 255
                               : start[c] == 0     ? 0
                               : size[c] == 12     ? 254
                                                   : start[c];
        EXPECT_EQ(startClass[c], expected) << c;
    }

    if (!gdalinfoWorks()) GTEST_SKIP() << "no gdalinfo";
    const std::string info = command("gdalinfo " + map + " 2>&1");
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
        const std::string text = command("gdalinfo " + s.path(c.file) + " 2>&1");
        for (const std::string& e : c.expected)
            EXPECT_NE(text.find(e), std::string::npos) << c.file << ": " << e << "\n" << text;
    }

    // Each style parses as XML and gives every class its value, colour and label, as the colour
    // table does.
    const std::string styles = python(s, R"(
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
    EXPECT_EQ(styles,
              "WHEAT_best_ovlr 10 True 0 1 2 3 4 5 6 7 8 9\n"
              "WHEAT_best_start 14 True 0 1 2 3 4 5 6 7 8 9 10 11 12 254\n");
}

TEST(MapGis, TheNetcdfHoldsTheValuesOfTheGeotiffsWithTheirClasses) {
    Scratch s;
    writeClimateGrid(s, "g", tiedGrid(s));
    const Result r =
        s.run("tav-map", "", mapArgs() + std::vector<std::string>{"--format", "netcdf"});
    ASSERT_EQ(r.status, 0) << runDiff(r);
    const std::string check = python(s, R"(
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
    if (!gdalinfoWorks()) GTEST_SKIP() << "no gdalinfo";
    const std::string info =
        command("gdalinfo 'NETCDF:\"" + s.path("out/MAIZE.nc") + "\":best_ovlr' 2>&1");
    for (const char* expected : {"Size is 7, 5", "Origin = (0.000000000000000,45.500000000000000)",
                                 "GEOGCRS[\"WGS 84\"", "best_ovlr#flag_meanings=high_0"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
}

TEST(MapGis, TheProvenanceNamesEveryInputAndNothingOfTheRunsPlace) {
    Scratch s;
    writeClimateGrid(s, "g", variedGrid(s, 5, 4));
    ASSERT_EQ(s.run("tav-map", "", mapArgs("g/grid.json", "a")).status, 0);
    ASSERT_EQ(s.run("tav-map", "",
                    mapArgs("g/grid.json", "b/deeper") +
                        std::vector<std::string>{"--jobs", "3", "--format", "netcdf"})
                  .status,
              0);
    for (const char* f : {"MAIZE.tif", "MAIZE_best_ovlr.tif", "MAIZE_best_start.tif",
                          "MAIZE.provenance.json", "MAIZE_best_start.qml"})
        EXPECT_TRUE(s.read(std::string("a/") + f) == s.read(std::string("b/deeper/") + f)) << f;
    const json p = json::parse(s.read("a/MAIZE.provenance.json"));
    EXPECT_EQ(p["suite"]["version"], "1.0.0");
    EXPECT_EQ(p["suite"]["commit"].get<std::string>().size(), 40u) << p.dump();
    EXPECT_EQ(p["options"],
              json::parse(R"({"plant": "PLANTS/GENERAL/MAIZE.PLT", "soil": "SOILS/DEEPLOAM.SOL",
                              "grid": "g/grid.json", "kind": 2, "start": 1, "window": null})"));
    EXPECT_EQ(p["manifest"], json::parse(s.read("g/grid.json")));
    std::vector<std::string> roles;
    for (const json& in : p["inputs"]) {
        roles.push_back(in["role"]);
        const std::string path = in["path"];
        EXPECT_EQ(in["size"], fs::file_size(s.path(path))) << path;
        EXPECT_EQ(command("sha256sum " + s.path(path) + " | cut -c1-64"),
                  in["sha256"].get<std::string>() + "\n")
            << path;
    }
    EXPECT_EQ(roles, (std::vector<std::string>{"plant", "manifest", "soil", "rain", "evap", "irrig",
                                               "flood", "daylength", "solar", "tmax", "tmin",
                                               "tlow", "wind", "wind_max"}));
    const std::string text = s.read("a/MAIZE.provenance.json");
    for (const char* absent : {"\"a\"", "jobs", "quiet", "shard", "time"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}

// Pieces made with --shard; returns the folder.
void makePieces(const Scratch& s, const std::string& dir) {
    for (int i = 1; i <= 2; ++i) {
        const Result r = s.run("tav-map", "",
                               mapArgs("g/grid.json", dir) +
                                   std::vector<std::string>{"--shard", std::to_string(i) + "/2"});
        ASSERT_EQ(r.status, 0) << runDiff(r);
    }
}

TEST(MapMerge, PiecesOfAnotherProvenanceBadCountsOrAlteredDataAreRefused) {
    Scratch s;
    writeClimateGrid(s, "g", variedGrid(s, 2, 300));  // two blocks of rows: a piece each
    makePieces(s, "p");
    const std::string sidecar = "p/MAIZE.map-2-of-2.tif.piece.json";
    const std::string good = s.read(sidecar);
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
        s.write(sidecar, bad.dump(2));
        const Result r = s.run("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
        EXPECT_EQ(r.status, 1) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.expected << "\n" << r.err;
        EXPECT_FALSE(s.exists("m/MAIZE.tif")) << c.expected;
    }
    // Counts that each fit but whose sum does not.
    json big = j;
    big["warnings"]["cells"][0] = (1LL << 62) + ((1LL << 62) - 1);
    s.write(sidecar, big.dump(2));
    json first = json::parse(s.read("p/MAIZE.map-1-of-2.tif.piece.json"));
    first["warnings"]["cells"][0] = 1LL << 62;
    s.write("p/MAIZE.map-1-of-2.tif.piece.json", first.dump(2));
    const Result sum = s.run("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
    EXPECT_EQ(sum.status, 1);
    EXPECT_NE(sum.err.find("the warning counts of the pieces overflow"), std::string::npos)
        << sum.err;

    // Data changed behind the sidecar's back, same size.
    makePieces(s, "p");
    std::string piece = s.read("p/MAIZE.map-1-of-2.tif");
    piece[piece.size() - 1] = static_cast<char>(piece[piece.size() - 1] ^ 1);
    s.write("p/MAIZE.map-1-of-2.tif", piece);
    const Result altered = s.run("tav-map", "", {"merge", "-o", "m", "--quiet", "p"});
    EXPECT_EQ(altered.status, 1);
    EXPECT_NE(altered.err.find("do not match the checksum"), std::string::npos) << altered.err;
    EXPECT_FALSE(s.exists("m/MAIZE.tif"));
}

}  // namespace
}  // namespace tav::map::test
