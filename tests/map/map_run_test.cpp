// tav-map on grids the tests make: the files it writes, windows, threads, shards and merge, and
// the inputs it refuses.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "tav/map/cell_bands.h"
#include "tests/map/map_fixture.h"

namespace tav::map::test {
namespace {

namespace fs = std::filesystem;
using e2e::Result;
using e2e::Scratch;

// Runs the tool on a small grid of 7 x 5 cells and checks the set of files it leaves, then their
// georeference, the signatures of the PNG files, the class table against the raster, and what
// gdalinfo reports.
TEST(MapOutputs, TheMapLiesOnTheInputGridAndGdalReadsIt) {
    Scratch s;
    ClimateGrid g = VariedGrid(s, 7, 5);
    // GDAL order: west edge, cell width, rotation, north edge, rotation, cell height. The negative
    // height makes rows run south, so the grid spans 10 to 13.5 in x and 48 down to 45.5 in y.
    g.geotransform = {10.0, 0.5, 0.0, 48.0, 0.0, -0.5};
    WriteClimateGrid(s, "g", g);
    const Result r = s.Execute("tav-map", "", MapArgs());
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    EXPECT_EQ(r.err, "");
    // The whole listing is compared, so a leftover work file fails the test just as a missing
    // output does.
    EXPECT_EQ(FilesIn(s, "out"),
              (std::vector<std::string>{"MAIZE.provenance.json", "MAIZE.tif", "MAIZE_best_ovlr.png",
                                        "MAIZE_best_ovlr.qml", "MAIZE_best_ovlr.tif",
                                        "MAIZE_best_ovlr.tif.aux.xml", "MAIZE_best_start.png",
                                        "MAIZE_best_start.qml", "MAIZE_best_start.tif",
                                        "MAIZE_best_start.tif.aux.xml", "MAIZE_classes.csv"}));
    int w = 0, h = 0;
    // Band 26 holds the best OVLR. Its nodata cells are counted here and held against the nodata
    // row of the class table, which the tool writes on its own.
    const std::vector<float> best = ReadBand(s.Path("out/MAIZE.tif"), 26, &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(ReadGeotransform(s.Path("out/MAIZE.tif")), g.geotransform);
    for (const char* png : {"out/MAIZE_best_ovlr.png", "out/MAIZE_best_start.png"})
        EXPECT_EQ(s.Read(png).substr(0, 8), "\x89PNG\r\n\x1a\n") << png;

    // The class counts add up to the grid, nodata cells included.
    long long nodata = 0;
    // The comparison adds 1 for a nodata cell and 0 for any other.
    for (float v : best) nodata += v == kNodata;
    const std::string csv = s.Read("out/MAIZE_classes.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "best_ovlr,class,cells");
    EXPECT_NE(csv.find("nodata,nodata," + std::to_string(nodata) + "\n"), std::string::npos);
    long long total = 0;
    // Each round starts at the newline that ends one row, finds the newline of the next, and reads
    // the number after the last comma before it: "9,rapid death,2" gives 2. Starting at the first
    // newline skips the header. The table must end in a newline, because that one stops the loop.
    for (std::size_t at = csv.find('\n'); at + 1 < csv.size(); at = csv.find('\n', at + 1))
        total += std::stoll(csv.substr(csv.rfind(',', csv.find('\n', at + 1)) + 1));
    // 7 x 5 cells: a cell counted twice or left out of the table changes the sum.
    EXPECT_EQ(total, 35);
    // Without a nodata cell in the grid, the check of the nodata row above would prove nothing.
    EXPECT_GT(nodata, 0);

    // Error output is joined to the normal output, so when the program is not installed the
    // shell's message ends up in the skip text.
    const std::string info = Command("gdalinfo " + s.Path("out/MAIZE.tif") + " 2>&1");
    // gdalinfo is optional on a test machine. The skip comes last, after the checks that need only
    // the library have run.
    if (info.find("Driver: GTiff") == std::string::npos) GTEST_SKIP() << "no gdalinfo: " << info;
    for (const char* expected :
         {"Size is 7, 5", "Band 26 Block=16x16 Type=Float32", "COMPRESSION=DEFLATE",
          "Description = LGS, start Jan", "Description = OVLR, start Dec",
          "Description = best start (period of the year, 0 none)",
          "Description = best OVLR (9 when no start gives a season)", "NoData Value=-9999",
          "GEOGCRS[\"WGS 84\""})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
}

// Two runs on one grid differ in nothing but the number of jobs and the output folder, and four of
// their files must match byte for byte.
TEST(MapOutputs, EveryNumberOfJobsWritesTheSameBytes) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 37, 30));
    const Result one = s.Execute(
        "tav-map", "", MapArgs("g/grid.json", "one") + std::vector<std::string>{"--jobs", "1"});
    const Result four = s.Execute(
        "tav-map", "", MapArgs("g/grid.json", "four") + std::vector<std::string>{"--jobs", "4"});
    ASSERT_EQ(one.status, 0) << RunDiff(one);
    ASSERT_EQ(four.status, 0) << RunDiff(four);
    // The contents are compared inside EXPECT_TRUE, so a failure prints the file's name and not
    // two binary files.
    for (const char* f :
         {"MAIZE.tif", "MAIZE_best_ovlr.png", "MAIZE_best_start.png", "MAIZE_classes.csv"})
        EXPECT_TRUE(s.Read(std::string("one/") + f) == s.Read(std::string("four/") + f)) << f;
}

// A grid of several blocks (tiles of 256 x 64 cells: three across, the last a sliver): the
// blocks are read, predicted and written on the threads in any order they finish, and every
// file of the set is the same for any number of jobs.
TEST(MapBlocks, ManyBlocksGiveTheSameFilesOnAnyNumberOfJobs) {
    Scratch s;
    // 520 columns are 256 + 256 + 8, so the third block is 8 columns wide, and the 40 rows fit in
    // one row of blocks.
    WriteClimateGrid(s, "g", VariedGrid(s, 520, 40));
    std::vector<std::string> dirs;
    for (const char* jobs : {"1", "3", "8"}) {
        // Each run has a folder of its own. The first, made with one job, is the reference for the
        // other two.
        dirs.push_back(std::string("jobs") + jobs);
        const Result r =
            s.Execute("tav-map", "",
                      MapArgs("g/grid.json", dirs.back()) +
                          std::vector<std::string>{"--jobs", jobs, "--format", "netcdf"});
        ASSERT_EQ(r.status, 0) << RunDiff(r);
    }
    const std::vector<std::string> names = FilesIn(s, dirs[0]);
    // One file more than the eleven of a run without --format. The fixed count also keeps the loop
    // below from passing on an empty list.
    ASSERT_EQ(names.size(), 12u);
    for (std::size_t d = 1; d < dirs.size(); ++d) {
        EXPECT_EQ(FilesIn(s, dirs[d]), names);
        // The reference names drive the comparison, which is enough because the listings were just
        // found equal. The provenance file is among them, so it must not depend on the number of
        // jobs or the folder either.
        for (const std::string& n : names)
            EXPECT_TRUE(s.Read(dirs[0] + "/" + n) == s.Read(dirs[d] + "/" + n))
                << dirs[d] << "/" << n;
    }
}

// GDAL_NUM_THREADS in the environment (GDAL's own threads to decode and compress): the map
// decides its threads itself and writes the same files. GDAL 3.6 decoding the map's work raster
// that way from several threads at once crashed the map in most runs of this size.
TEST(MapBlocks, GdalsOwnThreadsFromTheEnvironmentChangeNothing) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 700, 330));
    // The reference run sets no variable. It uses 8 jobs like the runs below, so that the GDAL
    // setting is the one thing that changes between them.
    const Result plain = s.Execute(
        "tav-map", "", MapArgs("g/grid.json", "plain") + std::vector<std::string>{"--jobs", "8"});
    ASSERT_EQ(plain.status, 0) << RunDiff(plain);
    const std::vector<std::string> names = FilesIn(s, "plain");
    for (const char* threads : {"8", "ALL_CPUS"}) {
        const std::string dir = std::string("gdal") + threads;
        // The last argument adds variables to the environment of this run alone. The test's own
        // process keeps its settings.
        const Result r = s.Execute(
            "tav-map", "", MapArgs("g/grid.json", dir) + std::vector<std::string>{"--jobs", "8"},
            {{"GDAL_NUM_THREADS", threads}});
        ASSERT_EQ(r.status, 0) << threads << "\n" << RunDiff(r);
        EXPECT_EQ(FilesIn(s, dir), names);
        for (const std::string& n : names)
            EXPECT_TRUE(s.Read("plain/" + n) == s.Read(dir + "/" + n)) << dir << "/" << n;
    }
}

// A tile of an input that cannot be decoded, in the second block: the map fails with the
// raster's name on any number of jobs, and leaves neither outputs nor work files.
TEST(MapBlocks, ABlockThatCannotBeReadEndsTheMapWithoutOutputs) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 520, 40));
    {
        // The test process opens rasters through GDAL itself here, and no driver is known to it
        // until they are registered.
        GDALAllRegister();
        GDALDataset* src = GDALDataset::Open(s.Path("g/rain.tif").c_str(), GDAL_OF_RASTER);
        ASSERT_NE(src, nullptr);
        // TILED=YES gives GDAL's default tiles of 256 x 256 cells, so tile (1, 0) covers columns
        // 256 to 511. The list has to end in a null pointer.
        const char* options[] = {"TILED=YES", "COMPRESS=DEFLATE", nullptr};
        GDALDataset* tiled = GetGDALDriverManager()->GetDriverByName("GTiff")->CreateCopy(
            s.Path("g/rain_tiled.tif").c_str(), src, FALSE, const_cast<char**>(options), nullptr,
            nullptr);
        ASSERT_NE(tiled, nullptr);
        // Closing the copy writes out what is still in memory. The file is not complete on disk
        // before this, so it must come ahead of reopening it for the tile's offset.
        GDALClose(tiled);
        GDALClose(src);
    }
    GDALDataset* ds = GDALDataset::Open(s.Path("g/rain_tiled.tif").c_str(), GDAL_OF_RASTER);
    ASSERT_NE(ds, nullptr);
    // The GTiff driver reports where a tile's data starts through the TIFF metadata domain: column
    // 1, row 0 of the tiles. The answer is null for a tile that has no data in the file.
    const char* offset = ds->GetRasterBand(1)->GetMetadataItem("BLOCK_OFFSET_1_0", "TIFF");
    ASSERT_NE(offset, nullptr);
    // The text belongs to the dataset, so it is turned into a number before the dataset is closed.
    const long at = std::atol(offset);
    GDALClose(ds);
    // The tiled copy takes the name the manifest already uses, so grid.json needs no change.
    fs::rename(s.Path("g/rain_tiled.tif"), s.Path("g/rain.tif"));
    {
        // The deflate stream of tile (1, 0) loses its header.
        std::FILE* f = std::fopen(s.Path("g/rain.tif").c_str(), "r+b");
        // The mode "r+b" changes bytes in place and keeps the rest of the file.
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fseek(f, at, SEEK_SET), 0);
        // The TIFF header, the directory and the other tiles stay intact. The raster therefore
        // still opens and passes the checks of its size and bands, and the failure comes when the
        // block is decoded.
        const char zeros[4] = {};
        ASSERT_EQ(std::fwrite(zeros, 1, 4, f), 4u);
        std::fclose(f);
    }
    // With one job and with four the failure has to look the same: status 1, the message with the
    // raster's name, and an empty listing.
    for (const char* jobs : {"1", "4"}) {
        const std::string out = std::string("out") + jobs;
        const Result r = s.Execute(
            "tav-map", "", MapArgs("g/grid.json", out) + std::vector<std::string>{"--jobs", jobs});
        EXPECT_EQ(r.status, 1) << RunDiff(r);
        EXPECT_NE(r.err.find("rain.tif: cannot read the \"rain\" raster"), std::string::npos)
            << r.err;
        EXPECT_EQ(FilesIn(s, out), std::vector<std::string>{}) << jobs;
    }
}

// Maps the whole grid and then a window of it, and compares the two cell by cell in all bands.
// Windows that are off the grid or malformed follow, and are refused as faults of usage.
TEST(MapWindow, TheOutputsCoverTheWindowWithTheValuesOfTheWholeMap) {
    Scratch s;
    ClimateGrid g = VariedGrid(s, 12, 9);
    // The window 3,2,5,4 is X0,Y0,W,H. Its corner lies 3 columns east and 2 rows south of the
    // grid's: 100 + 3 x 0.25 = 100.75 and 20 - 2 x 0.25 = 19.5.
    g.geotransform = {100.0, 0.25, 0.0, 20.0, 0.0, -0.25};
    WriteClimateGrid(s, "g", g);
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "all")).status, 0);
    const Result r =
        s.Execute("tav-map", "",
                  MapArgs("g/grid.json", "win") + std::vector<std::string>{"--window", "3,2,5,4"});
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    int w = 0, h = 0;
    ReadBand(s.Path("win/MAIZE.tif"), 1, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(ReadGeotransform(s.Path("win/MAIZE.tif")),
              (std::array<double, 6>{100.75, 0.25, 0.0, 19.5, 0.0, -0.25}));
    for (int band = 1; band <= kBandCount; ++band) {
        const std::vector<float> all = ReadBand(s.Path("all/MAIZE.tif"), band);
        const std::vector<float> win = ReadBand(s.Path("win/MAIZE.tif"), band);
        // Cell (c, r) of the window is cell (c + 3, r + 2) of the whole map, which has 12 cells to
        // a row: the window's first cell is at index 2 x 12 + 3 = 27. ASSERT stops at the first
        // difference.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                ASSERT_EQ(win[r * 5 + c], all[(r + 2) * 12 + c + 3])
                    << band << " " << c << "," << r;
    }
    struct Bad {
        const char* window;
        const char* expected;
    };
    // In the first case 3 + 10 = 13 passes the 12 columns. A width of 0 is also answered as off
    // the grid, while a negative number, a letter or a wrong count of numbers is answered with the
    // expected form.
    for (const Bad& b : {Bad{"3,2,10,4", "does not lie within the grid of 12 x 9 cells"},
                         Bad{"0,0,0,4", "does not lie within"}, Bad{"1,2,3", "X0,Y0,W,H"},
                         Bad{"1,2,3,4,5", "X0,Y0,W,H"}, Bad{"-1,2,3,4", "X0,Y0,W,H"},
                         Bad{"a,2,3,4", "X0,Y0,W,H"}}) {
        const Result e = s.Execute(
            "tav-map", "",
            MapArgs("g/grid.json", "bad") + std::vector<std::string>{"--window", b.window});
        // Status 2 is for faults in the arguments. Faults in the input files give status 1 in the
        // tests below.
        EXPECT_EQ(e.status, 2) << b.window;
        EXPECT_NE(e.err.find(b.expected), std::string::npos) << b.window << ": " << e.err;
        EXPECT_FALSE(fs::exists(s.Path("bad/MAIZE.tif"))) << b.window;
    }
}

// Makes one map in a single run and again as four shards that are merged, and requires the same
// files. The pieces stay after the merge, and the rest of the test alters or recombines them to
// check each refusal.
TEST(MapShards, MergedPiecesAreTheMapOfOneRun) {
    Scratch s;
    // 600 rows: three blocks of 256 rows (the last one short); four shards leave one empty.
    ClimateGrid g = VariedGrid(s, 2, 600);
    // The function is copied before g.climate is replaced, and the new one holds that copy.
    // Calling g.climate from inside its own replacement would recurse without end.
    const auto whole = g.climate;
    // Rows 0 to 2 of each 40 keep their climate and the rest have none: 45 of the 600 rows, with
    // some in each of the three blocks.
    g.climate = [whole](int c, int r) { return r % 40 < 3 ? whole(c, r) : std::nullopt; };
    WriteClimateGrid(s, "g", g);
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "one")).status, 0);
    // Shards count from 1. They share one folder, so the merge can be given the folder in place of
    // a list of pieces.
    for (int i = 1; i <= 4; ++i) {
        const Result r =
            s.Execute("tav-map", "",
                      MapArgs("g/grid.json", "pieces") +
                          std::vector<std::string>{"--shard", std::to_string(i) + "/4"});
        ASSERT_EQ(r.status, 0) << RunDiff(r);
    }
    // A shard run writes a piece and its sidecar, and leaves the finished map to the merge.
    EXPECT_TRUE(s.Exists("pieces/MAIZE.map-1-of-4.tif.piece.json"));
    EXPECT_FALSE(s.Exists("pieces/MAIZE.tif"));
    const std::string sidecar = s.Read("pieces/MAIZE.map-3-of-4.tif.piece.json");
    // Rows count from 1 and both ends belong to the piece: 257 to 512 is the second block of 256
    // rows. With four shards for three blocks, shard 3 does not hold the third one. The height is
    // that of the whole grid.
    for (const char* expected : {"\"kind\": \"map\"", "\"shard\": 3", "\"shards\": 4",
                                 "\"first_row\": 257", "\"last_row\": 512", "\"height\": 600"})
        EXPECT_NE(sidecar.find(expected), std::string::npos) << expected << "\n" << sidecar;

    // Without -o the merged map goes into the folder of the pieces.
    const Result m = s.Execute("tav-map", "", {"merge", "--quiet", "pieces"});
    ASSERT_EQ(m.status, 0) << RunDiff(m);
    EXPECT_EQ(ReadAllBands(s.Path("pieces/MAIZE.tif")), ReadAllBands(s.Path("one/MAIZE.tif")));
    EXPECT_EQ(ReadGeotransform(s.Path("pieces/MAIZE.tif")),
              ReadGeotransform(s.Path("one/MAIZE.tif")));
    for (const char* f :
         {"MAIZE.tif", "MAIZE_best_ovlr.png", "MAIZE_best_start.png", "MAIZE_classes.csv"})
        EXPECT_TRUE(s.Read(std::string("pieces/") + f) == s.Read(std::string("one/") + f)) << f;

    // The pieces that do not make one map are refused, with the reason.
    const Result missing =
        s.Execute("tav-map", "",
                  {"merge", "-o", "m2", "pieces/MAIZE.map-1-of-4.tif",
                   "pieces/MAIZE.map-3-of-4.tif.piece.json", "pieces/MAIZE.map-4-of-4.tif"});
    // Shard 2 is left out. A piece may be named by its raster or by its sidecar, and the arguments
    // mix both.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("shards 2 of 4 are missing"), std::string::npos) << missing.err;
    const Result twice =
        s.Execute("tav-map", "", {"merge", "-o", "m2", "pieces", "pieces/MAIZE.map-2-of-4.tif"});
    // The folder already supplies all four pieces, so the path after it brings in shard 2 a second
    // time.
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("shard 2 is given twice"), std::string::npos) << twice.err;
    ASSERT_EQ(s.Execute("tav-map", "",
                        MapArgs("g/grid.json", "other") +
                            std::vector<std::string>{"--shard", "2/4", "--jobs", "2"})
                  .status,
              0);
    // The added space leaves the JSON's meaning as it was and changes its bytes alone, which is
    // enough to make another map. Shard 2 was made before this and shard 1 comes after, so the
    // folder "other" holds pieces of two maps.
    s.Write("g/grid.json", s.Read("g/grid.json") + " ");  // another manifest: another map
    ASSERT_EQ(
        s.Execute("tav-map", "",
                  MapArgs("g/grid.json", "other") + std::vector<std::string>{"--shard", "1/4"})
            .status,
        0);
    // A sidecar that names files outside its folder is refused.
    const std::string good = s.Read("pieces/MAIZE.map-3-of-4.tif.piece.json");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"plant\": \"MAIZE\"", "\"plant\": \"../MAIZE\""},
          {"\"file\": \"MAIZE.map-3-of-4.tif\"", "\"file\": \"../g/rain.tif\""}}) {
        // Each round starts from the intact sidecar, so the piece has one wrong field at a time.
        std::string bad = good;
        bad.replace(bad.find(from), from.size(), to);
        s.Write("pieces/MAIZE.map-3-of-4.tif.piece.json", bad);
        const Result r = s.Execute("tav-map", "", {"merge", "-o", "m2", "pieces"});
        EXPECT_EQ(r.status, 1) << to;
        EXPECT_NE(r.err.find("the piece's fields do not hold together"), std::string::npos)
            << r.err;
    }
    // Counts that are not whole numbers within int are refused, not cast.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"shard\": 3", "\"shard\": 3.5"},
          {"\"shards\": 4", "\"shards\": 1e300"},
          {"\"width\": ", "\"width\": 4294967297, \"was\": "},
          {"\"last_row\": ", "\"last_row\": -1e300, \"was\": "}}) {
        // A cast would hide these values: 3.5 would become 3, the right shard, and 4294967297 is
        // 2^32 + 1, which wraps to 1 in 32 bits. The "was" key takes over the old value, so the
        // text stays valid JSON and the number alone is at fault.
        std::string bad = good;
        // Makes sure the field is there to be changed, so that a renamed field shows up here with
        // the sidecar's text.
        ASSERT_NE(bad.find(from), std::string::npos) << from << " in " << good;
        bad.replace(bad.find(from), from.size(), to);
        s.Write("pieces/MAIZE.map-3-of-4.tif.piece.json", bad);
        const Result r = s.Execute("tav-map", "", {"merge", "-o", "m2", "pieces"});
        EXPECT_EQ(r.status, 1) << to;
        EXPECT_NE(r.err.find("pieces/MAIZE.map-3-of-4.tif.piece.json: not a readable piece"),
                  std::string::npos)
            << r.err;
    }
    s.Write("pieces/MAIZE.map-3-of-4.tif.piece.json", good);
    // This folder also lacks shards 3 and 4, yet the message is about the foreign piece: that
    // check comes before the one for missing shards.
    const Result foreign = s.Execute("tav-map", "", {"merge", "-o", "m2", "other"});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_NE(foreign.err.find("belongs to another map"), std::string::npos) << foreign.err;
    // The refused merges above had this folder as their target too, so none of them may have left
    // a map in it.
    EXPECT_FALSE(fs::exists(s.Path("m2/MAIZE.tif")));
}

TEST(MapInputs, ItemsOffTheGridAreRefusedByName) {
    Scratch s;
    const ClimateGrid g = VariedGrid(s, 4, 3);
    struct Case {
        const char* name;
        RasterLayout layout;
        const char* expected;
    };
    // The layout that fits the grid. Each variant below changes one property of it, so each
    // message can be tied to one cause.
    RasterLayout base;
    base.width = 4;
    base.height = 3;
    base.geotransform = g.geotransform;
    RasterLayout wider = base, shifted = base, mercator = base, bands11 = base;
    wider.width = 5;
    shifted.geotransform[0] += 0.5;
    // EPSG 3857 is Web Mercator. The geotransform keeps its numbers, so the CRS alone tells the
    // raster from the others.
    mercator.epsg = 3857;
    bands11.bands = 11;
    for (const Case& c :
         {Case{"size", wider, "(5 x 3 cells, not 4 x 3)"},
          Case{"geotransform", shifted, "(another geotransform)"},
          Case{"crs", mercator, "(another CRS)"}, Case{"bands", bands11, "has 11 bands, not 12"}}) {
        // The grid is written anew in each round, and then its tmin raster is replaced by the one
        // that does not fit. The other items stay good, so the message must name tmin.
        WriteClimateGrid(s, "g", g);
        WriteRaster(s.Path("g/tmin.tif"), c.layout, [](int, int, int) { return 5.0; });
        const Result r = s.Execute("tav-map", "", MapArgs());
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find("g/tmin.tif: the \"tmin\" raster "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(fs::exists(s.Path("out/MAIZE.tif"))) << c.name;
    }
    // An output that would replace an input is refused before anything is written.
    WriteClimateGrid(s, "g", g);
    // The bytes are kept to show after the refused run that the input was not touched.
    const std::string tmin = s.Read("g/tmin.tif");
    // The input gets the name of the tool's own output, and the manifest follows, with 8 the
    // length of "tmin.tif". With "g" as the output folder the two paths are then the same.
    std::filesystem::rename(s.Path("g/tmin.tif"), s.Path("g/MAIZE.tif"));
    s.Write("g/grid.json", std::string(s.Read("g/grid.json"))
                               .replace(s.Read("g/grid.json").find("tmin.tif"), 8, "MAIZE.tif"));
    const Result replace = s.Execute("tav-map", "", MapArgs("g/grid.json", "g"));
    EXPECT_EQ(replace.status, 1);
    EXPECT_EQ(replace.err,
              "tav map: g/MAIZE.tif: the output would replace the input g/MAIZE.tif\n");
    EXPECT_EQ(s.Read("g/MAIZE.tif"), tmin);

    // Writing the grid again brings back tmin.tif and a manifest that names it, so that the
    // missing file is the one fault left.
    WriteClimateGrid(s, "g", g);
    s.Remove("g/tmin.tif");
    const Result gone = s.Execute("tav-map", "", MapArgs());
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.err.find("g/tmin.tif: cannot open the \"tmin\" raster"), std::string::npos)
        << gone.err;
    // A manifest with rain as its one item: the message names the first item that has no raster,
    // here evap.
    s.Write("g/grid.json", R"({"kind":2,"items":{"rain":"rain.tif"}})");
    const Result missing = s.Execute("tav-map", "", MapArgs());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("g/grid.json: no raster for the item \"evap\""), std::string::npos)
        << missing.err;
}

// Arguments that are incomplete, contradictory or out of range end with status 2, and the output
// folder is not even created.
TEST(MapInputs, UsageFaultsStopBeforeAnyWork) {
    Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 2, 2));
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const std::vector<std::string> noSoil = {
        "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--grid", "g/grid.json", "-o", "out"};
    for (const Case& c :
         {Case{noSoil, "--soil FILE, or --soil-grid RASTER --soil-table CSV"},
          Case{noSoil + std::vector<std::string>{"--soil-grid", "x.tif"}, "--soil-table"},
          Case{MapArgs() + std::vector<std::string>{"--soil-grid", "x.tif", "--soil-table", "t"},
               "excludes"},
          Case{MapArgs() + std::vector<std::string>{"--shard", "5/4"}, "1 <= I <= N"},
          Case{MapArgs() + std::vector<std::string>{"--shard", "1/0"}, "1 <= I <= N"},
          Case{MapArgs() + std::vector<std::string>{"--jobs", "0"}, "--jobs"},
          Case{{"--soil", "SOILS/DEEPLOAM.SOL"}, "--plant"}}) {
        const Result r = s.Execute("tav-map", "", c.args);
        EXPECT_EQ(r.status, 2) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.expected << ": " << r.err;
        EXPECT_FALSE(fs::exists(s.Path("out"))) << c.expected;
    }
}

}  // namespace
}  // namespace tav::map::test

namespace tav::map::test {
namespace {

using e2e::Result;
using e2e::Scratch;

// One climate fills the whole grid, so a cell's result depends on its soil class and its latitude
// alone. The expected values cover a cell with nodata, one whose soil stops the run, and one with
// seasons.
TEST(MapCells, SoilClassesNodataAndLatitudesBeyondSixty) {
    Scratch s;
    const ClimateInput base = LoadClimateInput(s.Path("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"));
    // Rows at 62 N down to 58 N, without a daylength raster: the first two rows lie beyond 60.
    ClimateGrid g;
    g.width = 4;
    g.height = 5;
    g.geotransform = DegreeGrid(62);
    // Without this raster the day length has to come from the latitude, which brings in the limit
    // of 60 degrees. Row 2, at 60 itself, still gets a prediction.
    g.withDaylength = false;
    g.climate = [&](int, int) { return std::optional<ClimateInput>(base); };
    WriteClimateGrid(s, "g", g);
    RasterLayout classes;
    classes.width = 4;
    classes.height = 5;
    classes.bands = 1;
    classes.geotransform = g.geotransform;
    classes.nodata = 255;
    // Columns: deep loam, sand, bare rock (the soil stops the run), class 7 (not in the table);
    // the last row has nodata for its soil class. A cell has one cause: a class missing from the
    // table comes before the latitude, nodata before both.
    WriteRaster(s.Path("g/soil.tif"), classes, [](int, int c, int r) {
        // The class depends on the column alone, except in row 4, where the nodata value 255 takes
        // its place.
        const double cls[] = {1, 2, 3, 7};
        return r == 4 ? 255.0 : cls[c];
    });
    // The soil paths start from the folder of the table, not from the working folder, which is why
    // the warning below shows g/../SOILS.
    s.Write("g/soils.csv",
            "class,soil\n1,../SOILS/DEEPLOAM.SOL\n2,../SOILS/SAND.SOL\n"
            "3,../SOILS/NOHORIZ.SOL\n");
    const Result r =
        s.Execute("tav-map", "",
                  {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil-grid", "g/soil.tif",
                   "--soil-table", "g/soils.csv", "--grid", "g/grid.json", "-o", "out", "--quiet"});
    // A class missing from the table is a fault of the inputs: status 1, the map is still made.
    EXPECT_EQ(r.status, 1) << RunDiff(r);
    // Each cell is counted once. Rows 0 and 1 have 8 cells, less 2 of class 7, which gives 6 for
    // the latitude. Class 7 fills column 3 in rows 0 to 3, which gives 4. Bare rock is left with
    // rows 2 and 3, which gives 2.
    EXPECT_EQ(r.err,
              "tav map: warning: 6 cells beyond 60 degrees of latitude have no day length without "
              "a daylength raster: nodata\n"
              "tav map: warning: 4 cells have a soil class that the soil table does not name (7): "
              "nodata\n"
              "tav map: warning: 2 cells: the soil g/../SOILS/NOHORIZ.SOL stops the run before its "
              "seasons (best start 0, best OVLR 9)\n");
    const std::vector<float> bands = ReadAllBands(s.Path("out/MAIZE.tif"));
    const std::size_t cells = 20;
    // The values lie band after band, each with 20 cells in rows of 4, so band b starts at b x 20.
    // Messages count bands from 1, as GDAL does.
    auto expectCell = [&](int c, int row, const CellBandValues& expected) {
        for (int b = 0; b < kBandCount; ++b)
            EXPECT_EQ(bands[b * cells + row * 4 + c], expected[b])
                << "cell " << c << "," << row << " band " << b + 1;
    };
    for (int c = 0; c < 4; ++c) {
        expectCell(c, 0, NodataBands());
        expectCell(c, 1, NodataBands());
        expectCell(c, 4, NodataBands());
    }
    // A stopped run is a result and not nodata: these four bands get values, and the others keep
    // nodata because no season was computed.
    CellBandValues stopped = NodataBands();
    stopped[kBandBestStart] = 0;
    stopped[kBandBestOvlr] = 9;
    stopped[kBandWindowSize] = 0;
    stopped[kBandWindowMask] = 0;
    for (int row = 2; row <= 3; ++row) {
        expectCell(2, row, stopped);
        expectCell(3, row, NodataBands());
        // At 60 and 59 N the loam and the sand give seasons of their own.
        for (int c = 0; c <= 1; ++c) EXPECT_NE(bands[row * 4 + c], kNodata) << c << "," << row;
    }
    // Nodata is rows 0, 1 and 4 with 12 cells, and class 7 in rows 2 and 3 with 2 more: 14. With
    // the 2 stopped cells, 4 of the 20 are left for loam and sand.
    EXPECT_NE(s.Read("out/MAIZE_classes.csv").find("9,rapid death,2\nnodata,nodata,14\n"),
              std::string::npos);
}

// Two faults that come from the files named in the arguments: a plant without growing seasons and
// a soil file that does not exist. Both give status 1 and name the file.
TEST(MapCells, APerennialPlantIsRefused) {
    Scratch s;
    ClimateGrid g;
    const ClimateInput base = LoadClimateInput(s.Path("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"));
    g.climate = [&](int, int) { return std::optional<ClimateInput>(base); };
    WriteClimateGrid(s, "g", g);
    const Result r = s.Execute("tav-map", "",
                               {"--plant", "PLANTS/GENERAL/OILPALM.PLT", "--soil",
                                "SOILS/DEEPLOAM.SOL", "--grid", "g/grid.json", "-o", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tav map: PLANTS/GENERAL/OILPALM.PLT: a perennial plant (SUMDU 9999) has no "
              "growing seasons to map\n");
    // The plant is checked before the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(s.Path("out")));
    const Result noSoil = s.Execute("tav-map", "",
                                    {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil",
                                     "SOILS/NONE.SOL", "--grid", "g/grid.json", "-o", "out"});
    EXPECT_EQ(noSoil.status, 1);
    EXPECT_NE(noSoil.err.find("SOILS/NONE.SOL"), std::string::npos) << noSoil.err;
}

}  // namespace
}  // namespace tav::map::test

namespace tav::map::test {
namespace {

// Maps the sample grid under GRIDS with the soil raster and table that come with it, as a user
// would, and expects no warning at all.
TEST(MapSample, TheSyntheticSampleGridMapsWithItsSoilClasses) {
    e2e::Scratch s;
    const e2e::Result r =
        s.Execute("tav-map", "",
                  {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil-grid", "GRIDS/SYNTHETIC/soil.tif",
                   "--soil-table", "GRIDS/SYNTHETIC/soils.csv", "--grid",
                   "GRIDS/SYNTHETIC/grid.json", "-o", "maps", "--quiet"});
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    EXPECT_EQ(r.err, "");
    int w = 0, h = 0;
    const std::vector<float> best = ReadBand(s.Path("maps/MAIZE.tif"), 26, &w, &h);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 37);
    // Every cell has a prediction, and the soils make a difference.
    EXPECT_EQ(std::count(best.begin(), best.end(), kNodata), 0);
    // At least three different values. A map that ignored its inputs would give one value
    // throughout.
    EXPECT_GT(std::set<float>(best.begin(), best.end()).size(), 2u);
    EXPECT_NE(s.Read("GRIDS/SYNTHETIC/grid.json").find("SYNTHETIC"), std::string::npos);
}

}  // namespace
}  // namespace tav::map::test

#include <gdal_priv.h>

namespace tav::map::test {
namespace {

// Any raster format GDAL reads serves: the same map from a VRT and an ENVI raster.
TEST(MapInputs, OtherRasterFormatsGiveTheSameMap) {
    e2e::Scratch s;
    WriteClimateGrid(s, "g", VariedGrid(s, 6, 4));
    ASSERT_EQ(s.Execute("tav-map", "", MapArgs("g/grid.json", "tiff")).status, 0);
    GDALAllRegister();
    // Copies a raster into another format with the driver's default options. ASSERT inside a
    // lambda leaves the lambda and not the test, so a failed copy is reported and the test goes
    // on.
    auto convert = [&](const char* driver, const std::string& from, const std::string& to) {
        GDALDataset* src = GDALDataset::Open(s.Path(from).c_str(), GDAL_OF_RASTER);
        ASSERT_NE(src, nullptr);
        GDALDataset* dst = GetGDALDriverManager()->GetDriverByName(driver)->CreateCopy(
            s.Path(to).c_str(), src, FALSE, nullptr, nullptr, nullptr);
        ASSERT_NE(dst, nullptr) << driver;
        // Closing the copy is what completes it on disk, and it must happen before the tool reads
        // the file.
        GDALClose(dst);
        GDALClose(src);
    };
    // A VRT is a small text file that points to its source, so g/rain.tif has to stay in place for
    // the run.
    convert("VRT", "g/rain.tif", "g/rain.vrt");
    convert("ENVI", "g/tmax.tif", "g/tmax.envi");
    std::string manifest = s.Read("g/grid.json");
    // The 8 is the length of the name that is replaced, and the new name may be longer. The result
    // is saved as a second manifest beside the first, with the other items still read from their
    // TIFF files.
    manifest.replace(manifest.find("rain.tif"), 8, "rain.vrt");
    manifest.replace(manifest.find("tmax.tif"), 8, "tmax.envi");
    s.Write("g/other.json", manifest);
    const e2e::Result r = s.Execute("tav-map", "", MapArgs("g/other.json", "other"));
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    // The values of all bands are compared here, not the bytes of the files.
    EXPECT_EQ(ReadAllBands(s.Path("other/MAIZE.tif")), ReadAllBands(s.Path("tiff/MAIZE.tif")));
}

}  // namespace
}  // namespace tav::map::test
