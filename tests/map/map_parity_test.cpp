// Every cell of a map is the prediction of `tav predict` on the climate file whose values the
// cell holds: the six climate kinds, with day lengths from a raster or from the latitude.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "tav/engine/factors.h"
#include "tav/map/cell_bands.h"
#include "tests/map/map_fixture.h"

namespace tav::map::test {
namespace {

namespace fs = std::filesystem;
using e2e::Result;
using e2e::Scratch;

struct Station {
    std::string file;  // relative to the scratch directory
    int latitude;
};

// The sample stations and their latitudes (their files' day lengths are CLIMATE's for these).
const std::pair<const char*, int> kStations[] = {
    {"OXFORD", 52}, {"DESMOINE", 42}, {"NIAMEY", 13}, {"KUALALUM", 3}};
const char* const kKindFolder[] = {"MONTHS/ACTUAL",   "MONTHS/AVERAGE", "TENDAYS/ACTUAL",
                                   "TENDAYS/AVERAGE", "WEEKS/ACTUAL",   "WEEKS/AVERAGE"};
const char* const kKindExt[] = {".CML", ".CMV", ".CTL", ".CTV", ".CWL", ".CWV"};
const char* const kPlantOfKind[] = {"MAIZE.PLT",  "WHEAT.PLT",   "SORGHUM.PLT",
                                    "POTATO.PLT", "SOYBEAN.PLT", "LETTUCE.PLT"};

// The starting period of a file, from its first period label.
int StartOf(const ClimateInput& c, int kind) {
    const std::string label = c.periodLabels[0];
    if (kind > 2) return std::stoi(label);
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    return static_cast<int>(months.find(label.substr(0, 3)) / 3) + 1;
}

PredictionResult PredictFile(const Scratch& s, const std::string& plant, const std::string& soil,
                             const std::string& climate, int kind) {
    PredictionFiles f;
    f.plantPath = s.Path("PLANTS/GENERAL/" + plant);
    f.soilPath = s.Path("SOILS/" + soil);
    f.climatePath = s.Path(climate);
    f.plantName = plant;
    f.soilName = soil;
    f.climateName = fs::path(climate).filename();
    f.climateKind = kind;
    EngineState e;
    LoadFactorNames(e);
    return PredictFromFiles(e, f);
}

// The bands a cell must hold for a prediction.
CellBandValues ExpectedBands(const PredictionResult& r, int kind, int start) {
    CellBandValues v;
    for (int p = 0; p < 12; ++p) {
        v[p] = r.lgs[p];
        v[12 + p] = r.ovlr[p];
    }
    const BestStart b = FindBestStart(r.lgs, r.ovlr);
    v[24] = b.column == 0 ? 0.0f : static_cast<float>(PeriodOfYear(kind, start, b.column));
    v[25] = static_cast<float>(b.ovlr);
    const SowingWindowBits w = FindSowingWindow(r.lgs, r.ovlr);
    v[26] = static_cast<float>(w.size);
    v[27] = static_cast<float>(w.mask);
    return v;
}

TEST(MapParity, EveryCellIsThePredictionOfItsClimateFile) {
    Scratch s;
    int seasons = 0, runs = 0;
    for (int kind = 1; kind <= 6; ++kind) {
        // The stations of one kind that share a starting period share a grid.
        std::map<int, std::vector<std::pair<Station, ClimateInput>>> byStart;
        for (const auto& [name, lat] : kStations) {
            const std::string file =
                std::string("CLIMATES/") + kKindFolder[kind - 1] + "/" + name + kKindExt[kind - 1];
            const ClimateInput c = LoadClimateInput(s.Path(file));
            byStart[StartOf(c, kind)].push_back({{file, lat}, c});
        }
        for (const auto& [start, stations] : byStart) {
            for (bool withDaylength : {true, false}) {
                // Rows at whole degrees from 52 N down to 3 N; column 0 holds the stations at
                // their latitudes, column 1 the same climates with one value missing.
                ClimateGrid g;
                g.width = 2;
                g.height = 50;
                g.geotransform = DegreeGrid(52);
                g.kind = kind;
                g.start = start;
                g.withDaylength = withDaylength;
                const auto& list = stations;
                g.climate = [&list](int c, int r) -> std::optional<ClimateInput> {
                    for (const auto& [st, climate] : list)
                        if (52 - r == st.latitude) {
                            ClimateInput cell = climate;
                            if (c == 1) cell.items[6][4] = static_cast<float>(kTestNodata);
                            return cell;
                        }
                    return std::nullopt;
                };
                const std::string dir = "k" + std::to_string(kind) + "s" + std::to_string(start) +
                                        (withDaylength ? "d" : "l");
                WriteClimateGrid(s, dir, g);
                const char* plant = kPlantOfKind[kind - 1];
                const Result r =
                    s.Execute("tav-map", "",
                              {"--plant", std::string("PLANTS/GENERAL/") + plant, "--soil",
                               "SOILS/DEEPLOAM.SOL", "--grid", dir + "/grid.json", "-o",
                               dir + "/out", "--quiet", "--jobs", "2"});
                ASSERT_EQ(r.status, 0) << dir << "\n" << RunDiff(r);
                ASSERT_EQ(r.err, "") << dir;
                const std::string tif =
                    s.Path(dir + "/out/" + fs::path(plant).stem().string() + ".tif");
                const std::vector<float> bands = ReadAllBands(tif);  // band-major
                const std::size_t cells = static_cast<std::size_t>(g.width) * g.height;
                for (int row = 0; row < g.height; ++row) {
                    const Station* here = nullptr;
                    for (const auto& [st, climate] : list)
                        if (52 - row == st.latitude) here = &st;
                    CellBandValues expected = NodataBands();
                    if (here) {
                        expected = ExpectedBands(
                            PredictFile(s, plant, "DEEPLOAM.SOL", here->file, kind), kind, start);
                        seasons += expected[25] < 9;
                        ++runs;
                    }
                    for (int b = 0; b < kBandCount; ++b) {
                        ASSERT_EQ(bands[b * cells + row * 2], expected[b])
                            << dir << " row " << row << " band " << b + 1;
                        ASSERT_EQ(bands[b * cells + row * 2 + 1], kNodata)
                            << dir << " row " << row << " band " << b + 1 << " (nodata in tmax)";
                    }
                }
            }
        }
    }
    // The comparison covers real seasons, not only deaths.
    EXPECT_GT(seasons, runs / 4) << seasons << " of " << runs;
}

}  // namespace
}  // namespace tav::map::test

namespace tav::map::test {
namespace {

// A projected grid: the latitude of the cell centre comes through the CRS.
TEST(MapParity, LatitudesOfAProjectedGridGiveClimatesDayLengths) {
    e2e::Scratch s;
    const std::string file = "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV";
    const ClimateInput climate = LoadClimateInput(s.Path(file));
    // Web Mercator: the centre of the single 1 km cell at 42 N, 93.65 W (Des Moines).
    const double r = 6378137.0, pi = 3.14159265358979323846;
    const double x = r * (-93.65) * pi / 180, y = r * std::log(std::tan(pi / 4 + 42.0 * pi / 360));
    ClimateGrid g;
    g.geotransform = {x - 500, 1000, 0, y + 500, 0, -1000};
    g.epsg = 3857;
    g.withDaylength = false;
    g.climate = [&](int, int) { return std::optional<ClimateInput>(climate); };
    WriteClimateGrid(s, "g", g);
    const e2e::Result run = s.Execute("tav-map", "",
                                      {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil",
                                       "SOILS/DEEPLOAM.SOL", "--grid", "g/grid.json", "-o", "out"});
    ASSERT_EQ(run.status, 0) << RunDiff(run);
    const std::vector<float> bands = ReadAllBands(s.Path("out/MAIZE.tif"));
    const CellBandValues expected =
        ExpectedBands(PredictFile(s, "MAIZE.PLT", "DEEPLOAM.SOL", file, 2), 2, 1);
    EXPECT_EQ(bands, std::vector<float>(expected.begin(), expected.end()));

    // Without a CRS there is no latitude: the map needs a daylength raster then.
    g.epsg = 0;
    WriteClimateGrid(s, "n", g);
    const e2e::Result none =
        s.Execute("tav-map", "",
                  {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL", "--grid",
                   "n/grid.json", "-o", "out2"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err,
              "tav map: n/rain.tif: without a daylength raster the latitudes are needed, but the "
              "raster has no CRS\n");
}

}  // namespace
}  // namespace tav::map::test

#include <nlohmann/json.hpp>

namespace tav::map::test {
namespace {

// What users type: `tav map` and `tav merge` run tav-map; a cell holding a climate file's values
// has the LGS and OVLR that `tav predict` reports for the file.
TEST(MapThroughTav, TavMapAndTavMergeGiveTheNumbersOfTavPredict) {
    e2e::Scratch s;
    const std::string file = "CLIMATES/WEEKS/ACTUAL/NIAMEY.CWL";
    const ClimateInput climate = LoadClimateInput(s.Path(file));
    ClimateGrid g;
    g.width = 3;
    g.height = 2;
    g.kind = 5;
    g.start = 23;
    g.climate = [&](int, int) { return std::optional<ClimateInput>(climate); };
    WriteClimateGrid(s, "g", g);
    const std::vector<std::string> args = {
        "map",         "--plant",        "PLANTS/GENERAL/SORGHUM.PLT",
        "--soil",      "SOILS/SAND.SOL", "--grid",
        "g/grid.json", "--quiet"};
    std::vector<std::string> whole = args, piece1 = args, piece2 = args;
    whole.insert(whole.end(), {"-o", "whole"});
    piece1.insert(piece1.end(), {"-o", "pieces", "--shard", "1/2"});
    piece2.insert(piece2.end(), {"-o", "pieces", "--shard", "2/2"});
    for (const auto* a : {&whole, &piece1, &piece2}) {
        const e2e::Result r = s.Execute("tav", "", *a);
        ASSERT_EQ(r.status, 0) << RunDiff(r);
    }
    const e2e::Result merged = s.Execute("tav", "", {"merge", "pieces", "--quiet"});
    ASSERT_EQ(merged.status, 0) << RunDiff(merged);
    EXPECT_TRUE(s.Read("pieces/SORGHUM.tif") == s.Read("whole/SORGHUM.tif"));

    const e2e::Result predict =
        s.Execute("tav", "",
                  {"predict", "--plant", "PLANTS/GENERAL/SORGHUM.PLT", "--soil", "SOILS/SAND.SOL",
                   "--climate", file, "--format", "json"});
    ASSERT_EQ(predict.status, 0) << RunDiff(predict);
    const nlohmann::json j = nlohmann::json::parse(predict.out);
    const std::vector<float> bands = ReadAllBands(s.Path("whole/SORGHUM.tif"));
    for (int cell = 0; cell < 6; ++cell)
        for (int p = 0; p < 12; ++p) {
            EXPECT_EQ(bands[p * 6 + cell], j["lgs"][p].get<float>()) << cell << " " << p;
            EXPECT_EQ(bands[(12 + p) * 6 + cell], j["ovlr"][p].get<float>()) << cell << " " << p;
        }
}

}  // namespace
}  // namespace tav::map::test
