// tav-map --years over a climate record the tests write: every year of every cell is the
// prediction of that year's climate, PLANT_risk.tif counts those years by start and class, each
// --per-year file is the map of that year alone, and shards, merges and threads change no byte.
// The years are Des Moines' sample year changed to give known outcomes, as in the stations'
// record: a July frost that kills every season, a warm year whose late starts run out of
// periods, a cool year.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "tav/engine/factors.h"
#include "tav/engine/record_risk.h"
#include "tav/map/cell_bands.h"
#include "tav/map/manifest.h"
#include "tests/map/map_fixture.h"

namespace tav::map::test {
namespace {

namespace fs = std::filesystem;
using e2e::Result;
using e2e::Scratch;

inline const char* const kDesMoinesYear = "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML";
constexpr int kFirstYear = 2001;
constexpr int kTmax = 6, kTmin = 7, kTlow = 8;

enum class Year { Base, Frost, Warm, Cool };
// Index 0 is 2001, so the frost year is 2007, the warm one 2008 and the cool one 2009.
// Record::Cell takes the index modulo 10. Tests that pick years by number depend on this order.
const std::vector<Year> kYears = {Year::Base, Year::Base,  Year::Base, Year::Base, Year::Base,
                                  Year::Base, Year::Frost, Year::Warm, Year::Cool, Year::Base};

// The sample year (March to February) changed as the year's kind wants it.
ClimateInput YearClimate(const ClimateInput& base, Year kind) {
    ClimateInput c = base;
    for (int p = 0; p < 12; ++p) {
        // Raises a value to at least v and leaves higher ones alone, so the warm year keeps the
        // summer of the sample and only its cold months change.
        auto atLeast = [&](int item, float v) { c.items[item][p] = std::max(c.items[item][p], v); };
        // The periods start in March, so index 4 is July. Only the lowest temperature of that one
        // month changes.
        if (kind == Year::Frost && p == 4) c.items[kTlow][p] = -8;  // July
        if (kind == Year::Warm) {
            atLeast(kTmax, 24);
            atLeast(kTmin, 12);
            atLeast(kTlow, 6);
        }
        if (kind == Year::Cool) c.items[kTmax][p] -= 8;
    }
    return c;
}

// The record: cell (c, r) of year y is the year's climate varied by place. One cell of the first
// row has nodata in one year only; in one cell of the last row ordinary and warm years take turns,
// so that two starts are each the best in five years.
struct Record {
    int width, height, years;
    ClimateInput base;
    // An empty result means nodata in every item and period of that cell and year. The place is
    // varied after the year's change, so each cell differs from its neighbours while the kind of
    // year stays the same.
    std::optional<ClimateInput> Cell(int year, int c, int r) const {
        // Year index 4 is 2005. The risk map must then blank this cell for the whole record, while
        // the files of the other nine years still hold its predictions.
        if (r == 0 && c == 3 && year == 4) return std::nullopt;
        // Odd indexes are warm and even ones ordinary, which gives five of each in ten years. That
        // is what makes the tie in the most frequent best start that the first test looks for.
        const Year kind = r == 4 && c == 2 ? (year % 2 ? Year::Warm : Year::Base)
                                           : kYears[static_cast<std::size_t>(year) % 10];
        return VariedClimate(YearClimate(base, kind), c, r);
    }
};

RasterLayout LayoutOf(const Record& rec, int bands) {
    RasterLayout l;
    l.width = rec.width;
    l.height = rec.height;
    l.geotransform = DegreeGrid(45);
    l.bands = bands;
    l.nodata = kTestNodata;
    return l;
}

// Builds a monthly manifest that starts in March, with "ITEM" in the given path replaced by each
// item's name. The path must contain "ITEM", since replace() throws at a position that was not
// found. A {year} in the path is passed on untouched. Irrig and flood are left out, so they have
// no rasters.
std::string Manifest(const std::string& pathOfItem) {
    std::string items;
    for (int i = 0; i < 11; ++i) {
        if (i == kIrrig || i == kFlood) continue;
        std::string p = pathOfItem;
        p.replace(p.find("ITEM"), 4, kItemNames[i]);
        items += std::string(items.empty() ? "" : ",") + "\"" + kItemNames[i] + "\":\"" + p + "\"";
    }
    return "{\"kind\":1,\"start\":3,\"items\":{" + items + "}}\n";
}

double ValueOf(const std::optional<ClimateInput>& c, int item, int period) {
    return c ? static_cast<double>(c->items[item][period]) : kTestNodata;
}

// rec/ITEM.tif: 12 x Y bands; years/YEAR/ITEM.tif: twelve bands a year, with its own
// single-year manifest years/YEAR/grid.json.
void WriteRecord(const Scratch& s, const Record& rec) {
    // The same values are written in two forms, so a run over the record can be compared with runs
    // over single years. Both take them from Record::Cell, and any difference in the maps then
    // comes from the program and not from the data.
    fs::create_directories(s.Path("rec"));
    for (int i = 0; i < 11; ++i) {
        if (i == kIrrig || i == kFlood) continue;
        WriteRaster(s.Path(std::string("rec/") + kItemNames[i] + ".tif"),
                    LayoutOf(rec, 12 * rec.years), [&](int band, int c, int r) {
                        // Bands run through the twelve periods of one year before the next year
                        // begins. Counted from 0, band 50 is year index 4, 2005, and period index
                        // 2, May.
                        return ValueOf(rec.Cell(band / 12, c, r), i, band % 12);
                    });
        for (int y = 0; y < rec.years; ++y) {
            const std::string dir = "years/" + std::to_string(kFirstYear + y);
            fs::create_directories(s.Path(dir));
            WriteRaster(
                s.Path(dir + "/" + kItemNames[i] + ".tif"), LayoutOf(rec, 12),
                [&](int band, int c, int r) { return ValueOf(rec.Cell(y, c, r), i, band); });
        }
    }
    s.Write("rec/grid.json", Manifest("ITEM.tif"));
    for (int y = 0; y < rec.years; ++y)
        s.Write("years/" + std::to_string(kFirstYear + y) + "/grid.json", Manifest("ITEM.tif"));
    // This manifest lies in years/, so {year}/ITEM.tif reaches the same folders that the
    // single-year manifests use.
    s.Write("years/pattern.json", Manifest("{year}/ITEM.tif"));
}

// Takes the number of years and turns it into the range for --years: 10 gives 2001-2010, as the
// last year is included. Options in `more` come after it.
std::vector<std::string> RecordArgs(const std::string& grid, const std::string& out, int years,
                                    std::vector<std::string> more = {}) {
    return MapArgs(grid, out) +
           std::vector<std::string>{"--years", std::to_string(kFirstYear) + "-" +
                                                   std::to_string(kFirstYear + years - 1)} +
           more;
}

// The expected numbers come straight from the engine, without the map's reading, threads or
// writing. Every call has an EngineState of its own, so nothing is carried over from the year or
// cell before. The climate argument supplies the year's values.
PredictionResult PredictYear(const Scratch& s, const ClimateInput& climate) {
    PredictionFiles f;
    f.plantPath = s.Path("PLANTS/GENERAL/MAIZE.PLT");
    f.soilPath = s.Path("SOILS/DEEPLOAM.SOL");
    f.climatePath = s.Path(kDesMoinesYear);
    f.plantName = "MAIZE.PLT";
    f.soilName = "DEEPLOAM.SOL";
    f.climateName = "GRID.CML";
    f.climateKind = 1;
    EngineState e;
    LoadFactorNames(e);
    return PredictWithClimate(e, f, climate);
}

// Bands count from 1, as in GDAL. The text is copied into a string before the dataset is closed
// because GDAL owns the original. A file that does not open gives an empty text, which matches
// none of the expected descriptions.
std::string DescriptionOf(const std::string& path, int band) {
    GDALAllRegister();
    GDALDataset* ds = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    if (!ds) return "";
    const std::string d = ds->GetRasterBand(band)->GetDescription();
    GDALClose(ds);
    return d;
}

// gdalinfo of a raster without the lines that name the file or hold its provenance record.
std::string InfoWithoutProvenance(const std::string& path) {
    std::string out;
    std::string info = Command("gdalinfo " + path + " 2>&1");
    std::size_t at = 0;
    while (at < info.size()) {
        std::size_t end = info.find('\n', at);
        if (end == std::string::npos) end = info.size();
        const std::string line = info.substr(at, end - at);
        if (line.find("TAV_PROVENANCE") == std::string::npos &&
            line.find(path) == std::string::npos)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

// Six classes of twelve starts fill bands 0 to 71, class by class. The five after them hold the
// share of years with a season, the most frequent best start, its share, the first start with the
// most high years and the mask of all such starts.
const std::size_t kRisk = 6 * 12 + 5;  // the bands of PLANT_risk.tif

TEST(MapRecord, EveryYearIsItsPredictionAndTheRiskCountsTheYears) {
    Scratch s;
    const Record rec{4, 5, 10, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    const Result r =
        s.Execute("tav-map", "", RecordArgs("rec/grid.json", "out", 10, {"--per-year"}));
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    std::vector<std::string> expectedFiles = {"MAIZE.provenance.json"};
    for (int y = 2001; y <= 2010; ++y)
        expectedFiles.push_back("MAIZE_" + std::to_string(y) + ".tif");
    expectedFiles.push_back("MAIZE_risk.tif");
    EXPECT_EQ(FilesIn(s, "out"), expectedFiles);
    EXPECT_EQ(r.err, "");

    const std::size_t cells = 20;
    const std::vector<float> risk = ReadAllBands(s.Path("out/MAIZE_risk.tif"));
    ASSERT_EQ(risk.size(), cells * kRisk);
    // The files of the single years are read once before the loop over the cells, indexed from 0
    // for 2001.
    std::vector<std::vector<float>> byYear;
    for (int y = 0; y < rec.years; ++y)
        byYear.push_back(
            ReadAllBands(s.Path("out/MAIZE_" + std::to_string(kFirstYear + y) + ".tif")));
    bool frostKills = false, runsOut = false, tie = false;
    for (int row = 0; row < rec.height; ++row)
        for (int col = 0; col < rec.width; ++col) {
            const std::size_t c = static_cast<std::size_t>(row * rec.width + col);
            // counts has a row for each start and a column for each class. best[0] collects the
            // years without any usable start, and columns 1 to 12 the others.
            std::array<std::array<int, 6>, 12> counts{};
            std::array<int, 13> best{};
            int withSeason = 0;
            bool nodata = false;
            for (int y = 0; y < rec.years; ++y) {
                const std::vector<float>& year = byYear[static_cast<std::size_t>(y)];
                const auto climate = rec.Cell(y, col, row);
                // A year without climate must be nodata in all bands of its own file. The loop
                // still goes on to the other years, whose files have to hold their predictions.
                if (!climate) {
                    for (int b = 0; b < kBandCount; ++b)
                        EXPECT_EQ(year[b * cells + c], kNodata) << "year " << y << " band " << b;
                    nodata = true;
                    continue;
                }
                const PredictionResult p = PredictYear(s, *climate);
                for (int st = 0; st < 12; ++st) {
                    ASSERT_EQ(year[st * cells + c], p.lgs[st]) << "cell " << c << " year " << y;
                    ASSERT_EQ(year[(12 + st) * cells + c], p.ovlr[st]);
                    const float lgs = p.lgs[st];
                    const int o = p.ovlr[st];
                    // The classes are high, moderate, low, nil, death and ran out, numbered 0 to 5
                    // in the order of the risk bands. LGS has to be looked at first: a start with
                    // 99 or 88 did not end its season and belongs to classes 4 or 5 whatever its
                    // OVLR.
                    const int k = lgs == 99   ? 4
                                  : lgs == 88 ? 5
                                  : o <= 2    ? 0
                                  : o <= 4    ? 1
                                  : o <= 6    ? 2
                                              : 3;
                    ++counts[st][k];
                    frostKills = frostKills || (kYears[y] == Year::Frost && k == 4);
                    runsOut = runsOut || (kYears[y] == Year::Warm && k == 5);
                }
                const BestStart b = FindBestStart(p.lgs, p.ovlr);
                ++best[b.column];
                withSeason += b.column != 0;
                // Turns a start counted from March into the month of the year: column 1 gives 2 +
                // 1 = 3, March, and column 11 gives 12 modulo 12, plus 1 = 1, January. Band 24
                // here is band 25 of the file.
                EXPECT_EQ(year[24 * cells + c], b.column == 0 ? 0 : (b.column + 1) % 12 + 1);
            }
            // One year of nodata blanks all 77 risk bands of the cell. No shares are made from the
            // nine years left, which would have another divisor than their neighbours.
            if (nodata) {
                for (std::size_t b = 0; b < kRisk; ++b) EXPECT_EQ(risk[b * cells + c], kNodata);
                continue;
            }
            // The counts are divided as floats, since the comparison with the band is exact. Every
            // class of every start is compared, those with no years included.
            for (int k = 0; k < 6; ++k)
                for (int st = 0; st < 12; ++st)
                    EXPECT_EQ(risk[(k * 12 + st) * cells + c], counts[st][k] / 10.0f)
                        << "cell " << c << " class " << k << " start " << st;
            EXPECT_EQ(risk[72 * cells + c], withSeason / 10.0f);
            int mode = 0;  // the earliest of the starts most often best
            // Only a larger count replaces the mode, so of equal starts the earliest in the
            // record's order stays. Years without a season, in best[0], do not compete.
            for (int st = 1; st <= 12; ++st)
                if (best[st] > 0 && (mode == 0 || best[st] > best[mode])) mode = st;
            // The mode is the earliest of the equal starts, so a second one can only lie after it.
            for (int st = mode + 1; st <= 12; ++st)
                tie = tie || (mode > 0 && best[st] == best[mode]);
            EXPECT_EQ(risk[73 * cells + c], mode == 0 ? 0 : (mode + 1) % 12 + 1) << "cell " << c;
            EXPECT_EQ(risk[74 * cells + c], mode == 0 ? 0 : best[mode] / 10.0f);
            // The record's best starts as a station's record names them: the most high years.
            int most = 0, mask = 0, first = 0;
            for (int st = 0; st < 12; ++st) most = std::max(most, counts[st][0]);
            // Going down from the last start leaves `first` at the earliest match. If starts 2 and
            // 3 share the most high years, the mask is 2 + 4 = 6 and the first is 2, April.
            // Without any high year both stay 0.
            for (int st = 11; st >= 0; --st)
                if (most > 0 && counts[st][0] == most) {
                    mask |= 1 << st;
                    first = st + 1;
                }
            EXPECT_EQ(risk[75 * cells + c], first == 0 ? 0 : (first + 1) % 12 + 1) << "cell " << c;
            EXPECT_EQ(risk[76 * cells + c], static_cast<float>(mask)) << "cell " << c;
        }
    // These three flags show that the sample years had the outcomes they were made for. Should the
    // climate or the plant change so that they no longer occur, the checks above would pass
    // without having tried those classes.
    EXPECT_TRUE(frostKills);
    EXPECT_TRUE(runsOut);
    EXPECT_TRUE(tie) << "no cell whose best starts tie";

    const std::string riskTif = s.Path("out/MAIZE_risk.tif");
    // Band numbers here count from 1: band 60 is index 59 = 4 * 12 + 11, class death with the last
    // start, February. Band 61 begins the next class with March.
    EXPECT_EQ(DescriptionOf(riskTif, 1), "share of years high (OVLR 0-2), start Mar");
    EXPECT_EQ(DescriptionOf(riskTif, 60), "share of years death (LGS 99), start Feb");
    EXPECT_EQ(DescriptionOf(riskTif, 61), "share of years ran out (LGS 88), start Mar");
    EXPECT_EQ(DescriptionOf(riskTif, 73), "share of years with a season from any start");
    EXPECT_EQ(DescriptionOf(riskTif, 74), "most frequent best start (period of the year, 0 none)");
    EXPECT_EQ(DescriptionOf(riskTif, 75), "share of years whose best start it is");
    EXPECT_EQ(DescriptionOf(riskTif, 77),
              "starts with the most years high, as a mask (start j sets bit j-1)");
    const nlohmann::json prov = nlohmann::json::parse(s.Read("out/MAIZE.provenance.json"));
    EXPECT_EQ(prov["options"]["years"], nlohmann::json({2001, 2010}));
    const std::string info = Command("gdalinfo " + riskTif + " 2>&1");
    // The checks before this do not need gdalinfo. Where the tool is missing, only the check of
    // the file's layout and metadata is skipped.
    if (info.find("Driver: GTiff") == std::string::npos) GTEST_SKIP() << "no gdalinfo: " << info;
    for (const char* expected :
         {"LAYOUT=COG", "TAV_YEARS=2001-2010", "NoData Value=-9999", "Overviews: "})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
}

TEST(MapRecord, EachYearsFileIsTheMapOfThatYearAlone) {
    Scratch s;
    const Record rec{4, 5, 10, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    ASSERT_EQ(
        s.Execute("tav-map", "", RecordArgs("rec/grid.json", "out", 10, {"--per-year"})).status, 0);
    // An ordinary year that also holds the nodata cell (2005), the frost year (2007) and the warm
    // year (2008).
    for (int year : {2005, 2007, 2008}) {
        const std::string y = std::to_string(year);
        const Result one =
            s.Execute("tav-map", "", MapArgs("years/" + y + "/grid.json", "one" + y));
        ASSERT_EQ(one.status, 0) << RunDiff(one);
        const std::string mine = s.Path("out/MAIZE_" + y + ".tif");
        const std::string alone = s.Path("one" + y + "/MAIZE.tif");
        EXPECT_EQ(ReadAllBands(mine), ReadAllBands(alone)) << y;
        // The same file but for its provenance record, which names the record's run and year.
        const std::string a = InfoWithoutProvenance(mine), b = InfoWithoutProvenance(alone);
        EXPECT_EQ(a, b) << y;
        // Two empty or failed outputs would also be equal, so one known line has to be there.
        EXPECT_NE(a.find("Description = LGS, start Mar"), std::string::npos) << a;
        GDALAllRegister();
        GDALDataset* ds = GDALDataset::Open(mine.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
        ASSERT_TRUE(ds);
        // The metadata text belongs to the dataset, so it is parsed before GDALClose.
        const nlohmann::json prov = nlohmann::json::parse(ds->GetMetadataItem("TAV_PROVENANCE"));
        GDALClose(ds);
        EXPECT_EQ(prov["year"], year);
        EXPECT_EQ(prov["options"]["years"], nlohmann::json({2001, 2010}));
    }
    // A pattern of {year} in the file names gives the same numbers as bands of every year.
    const Result pattern = s.Execute("tav-map", "", RecordArgs("years/pattern.json", "pat", 10));
    ASSERT_EQ(pattern.status, 0) << RunDiff(pattern);
    EXPECT_EQ(ReadAllBands(s.Path("pat/MAIZE_risk.tif")),
              ReadAllBands(s.Path("out/MAIZE_risk.tif")));
    // Without --per-year the run writes no map for a single year.
    EXPECT_FALSE(s.Exists("pat/MAIZE_2001.tif"));
    const nlohmann::json prov = nlohmann::json::parse(s.Read("pat/MAIZE.provenance.json"));
    int tmaxFiles = 0;
    // Each year's file has to be listed as an input of its own, so tmax appears ten times and not
    // once as a pattern.
    for (const auto& in : prov["inputs"]) tmaxFiles += in["role"] == "tmax";
    EXPECT_EQ(tmaxFiles, 10);
}

// rec/tmax.tif and rec/tmin.tif (degC) as a NetCDF whose time axis has twelve months of every year.
const char* const kRecordNetcdf = R"(
import numpy as np, netCDF4
from osgeo import gdal
nc = netCDF4.Dataset("rec/clim.nc", "w")
steps = gdal.Open("rec/tmax.tif").RasterCount
nc.createDimension("time", steps)
nc.createDimension("lat", 5)
nc.createDimension("lon", 4)
nc.createVariable("time", "f8", ("time",))[:] = np.arange(steps)
lat = nc.createVariable("lat", "f8", ("lat",))
lat[:] = [45.0, 44.0, 43.0, 42.0, 41.0]
lat.units = "degrees_north"
lon = nc.createVariable("lon", "f8", ("lon",))
lon[:] = [0.5, 1.5, 2.5, 3.5]
lon.units = "degrees_east"
for name in ("tmax", "tmin"):
    var = nc.createVariable(name, "f8", ("time", "lat", "lon"), fill_value=-9999.0)
    var.units = "degC"
    var[:] = gdal.Open("rec/" + name + ".tif").ReadAsArray().astype("float64")
nc.close()
print("made")
)";

TEST(MapRecord, ANetcdfTimeAxisOfEveryYearGivesTheSameRisk) {
    Scratch s;
    const Record rec{4, 5, 10, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    // The reference run takes every item from the GeoTIFFs of the same record.
    ASSERT_EQ(s.Execute("tav-map", "", RecordArgs("rec/grid.json", "tif", 10)).status, 0);
    s.Write("script.py", kRecordNetcdf);
    // The script uses paths relative to the scratch folder, hence the cd. Its last step prints
    // "made", so anything else, an import error included, is taken as a missing Python library and
    // skips the test.
    const std::string made = Command("cd " + s.Path("") + " && /usr/bin/python3 script.py 2>&1");
    if (made != "made\n") GTEST_SKIP() << "no netCDF4 or osgeo under /usr/bin/python3: " << made;
    nlohmann::json m = nlohmann::json::parse(s.Read("rec/grid.json"));
    // The inner pairs of texts become a JSON object with "path" and "variable". The other items
    // keep their GeoTIFFs, so one run reads both formats side by side.
    for (const char* v : {"tmax", "tmin"}) m["items"][v] = {{"path", "clim.nc"}, {"variable", v}};
    s.Write("rec/nc.json", m.dump());
    const Result r = s.Execute("tav-map", "", RecordArgs("rec/nc.json", "nc", 10));
    ASSERT_EQ(r.status, 0) << RunDiff(r);
    EXPECT_EQ(ReadAllBands(s.Path("nc/MAIZE_risk.tif")),
              ReadAllBands(s.Path("tif/MAIZE_risk.tif")));
}

TEST(MapRecord, ShardsMergesAndThreadsGiveTheSameBytes) {
    Scratch s;
    // 300 rows: two blocks of 256 rows, so that each of two shards has rows.
    const Record rec{2, 300, 3, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    const std::vector<std::string> files = {"MAIZE_risk.tif", "MAIZE_2001.tif", "MAIZE_2002.tif",
                                            "MAIZE_2003.tif", "MAIZE.provenance.json"};
    // The run with a single job is the reference for the bytes of the other two.
    ASSERT_EQ(s.Execute("tav-map", "",
                        RecordArgs("rec/grid.json", "one", 3, {"--per-year", "--jobs", "1"}))
                  .status,
              0);
    const Result four = s.Execute(
        "tav-map", "", RecordArgs("rec/grid.json", "four", 3, {"--per-year", "--jobs", "4"}));
    ASSERT_EQ(four.status, 0) << RunDiff(four);
    // Both shards write into the same folder, which is then given to merge as a whole.
    for (int i = 1; i <= 2; ++i) {
        const Result r = s.Execute("tav-map", "",
                                   RecordArgs("rec/grid.json", "pieces", 3,
                                              {"--per-year", "--shard", std::to_string(i) + "/2"}));
        ASSERT_EQ(r.status, 0) << RunDiff(r);
    }
    const std::string sidecar = s.Read("pieces/MAIZE.map-2-of-2.tif.piece.json");
    // The sidecar is compared as text, so its indentation is part of what is checked.
    EXPECT_NE(sidecar.find("\"years\": [\n    2001,\n    2003\n  ]"), std::string::npos) << sidecar;
    const Result m = s.Execute("tav-map", "", {"merge", "--quiet", "-o", "merged", "pieces"});
    ASSERT_EQ(m.status, 0) << RunDiff(m);
    EXPECT_EQ(FilesIn(s, "merged"), FilesIn(s, "one"));
    for (const std::string& f : files) {
        // The contents are compared inside EXPECT_TRUE so that a failure prints the file's name
        // and not two binary files.
        EXPECT_TRUE(s.Read("one/" + f) == s.Read("four/" + f)) << f;
        EXPECT_TRUE(s.Read("one/" + f) == s.Read("merged/" + f)) << f;
    }
    // Pieces made without --per-year belong to another map.
    ASSERT_EQ(s.Execute("tav-map", "", RecordArgs("rec/grid.json", "other", 3, {"--shard", "1/2"}))
                  .status,
              0);
    // The two pieces agree in grid, years and shard count and differ only in --per-year. Merge has
    // to refuse them, since only one of them comes with maps of the single years.
    const Result mixed = s.Execute(
        "tav-map", "",
        {"merge", "-o", "m2", "other/MAIZE.map-1-of-2.tif", "pieces/MAIZE.map-2-of-2.tif"});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.err.find("belongs to another map"), std::string::npos) << mixed.err;
}

TEST(MapRecord, ASoilThatStopsTheRunAndAnUnknownClassAreCountedOncePerCell) {
    Scratch s;
    // Three years are enough here, and they end before 2005, so the nodata cell of the record does
    // not come into play.
    const Record rec{4, 5, 3, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    RasterLayout classes = LayoutOf(rec, 1);
    classes.nodata = 255;
    // Columns: deep loam, bare rock (the soil stops the run), class 7 (not in the table), loam.
    WriteRaster(s.Path("rec/soil.tif"), classes, [](int, int c, int) {
        const double cls[] = {1, 3, 7, 1};
        return cls[c];
    });
    s.Write("rec/soils.csv", "class,soil\n1,../SOILS/DEEPLOAM.SOL\n3,../SOILS/NOHORIZ.SOL\n");
    const Result r = s.Execute("tav-map", "",
                               {"--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil-grid",
                                "rec/soil.tif", "--soil-table", "rec/soils.csv", "--grid",
                                "rec/grid.json", "-o", "out", "--quiet", "--years", "2001-2003"});
    // The map is written and read below although the status is 1. Each warning counts 5 cells, one
    // in every row; counted for each year it would be 15. The whole of stderr is compared, so no
    // further message may appear, and --quiet does not silence these two.
    EXPECT_EQ(r.status, 1) << RunDiff(r);
    EXPECT_EQ(r.err,
              "tav map: warning: 5 cells have a soil class that the soil table does not name (7): "
              "nodata\n"
              "tav map: warning: 5 cells: the soil rec/../SOILS/NOHORIZ.SOL stops the run before "
              "its seasons (best start 0, best OVLR 9)\n");
    const std::vector<float> risk = ReadAllBands(s.Path("out/MAIZE_risk.tif"));
    const std::size_t cells = 20;
    for (std::size_t row = 0; row < 5; ++row) {
        const std::size_t stopped = row * 4 + 1, unknown = row * 4 + 2, loam = row * 4 + 3;
        // The two kinds of cell differ in the summary bands. Where the soil stops the run there is
        // no season in any year, so the shares by class are nodata but the five bands after them
        // are 0. An unknown class is nodata throughout.
        for (std::size_t b = 0; b < 72; ++b) {
            EXPECT_EQ(risk[b * cells + stopped], kNodata) << b;
            EXPECT_EQ(risk[b * cells + unknown], kNodata) << b;
        }
        for (std::size_t b = 72; b < kRisk; ++b) {
            EXPECT_EQ(risk[b * cells + stopped], 0.0f) << b;
            EXPECT_EQ(risk[b * cells + unknown], kNodata) << b;
        }
        // The six shares of each start of a cell with seasons add up to the whole.
        for (std::size_t st = 0; st < 12; ++st) {
            // Each share is a multiple of one third, which a float cannot hold exactly, so the sum
            // is compared with a tolerance.
            float sum = 0;
            for (std::size_t k = 0; k < 6; ++k) sum += risk[(k * 12 + st) * cells + loam];
            EXPECT_NEAR(sum, 1.0f, 1e-6f) << row << " " << st;
        }
    }
}

TEST(MapRecord, UsageFaultsNameTheOptionOrTheYear) {
    Scratch s;
    const Record rec{2, 2, 10, LoadClimateInput(s.Path(kDesMoinesYear))};
    WriteRecord(s, rec);
    // A grid of averages, which has no actual years for --years to pick from.
    ClimateGrid averages = VariedGrid(s, 2, 2);
    WriteClimateGrid(s, "avg", averages);
    // Takes away one file of one year, so that the {year} pattern fails for 2004 and the message
    // has to name both the file and the year.
    fs::remove(s.Path("years/2004/tlow.tif"));
    // The record has 10 * 12 = 120 bands, so asking for nine years, 108 bands, must be refused and
    // not read as the first nine. Each case is a command line with a text that its message must
    // contain.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {RecordArgs("avg/grid.json", "o", 10),
         "--years takes a grid of actual years (kind 1, 3 or 5), not kind 2"},
        {RecordArgs("rec/grid.json", "o", 9),
         "rec/rain.tif: the \"rain\" raster has 120 bands, not 108 (12 periods for each of the 9 "
         "years of --years 2001-2009)"},
        {MapArgs("rec/grid.json", "o") + std::vector<std::string>{"--years", "2010-2001"},
         "--years 2010-2001: the first year comes after the last"},
        {MapArgs("rec/grid.json", "o") + std::vector<std::string>{"--years", "2001"},
         "--years takes FIRST-LAST"},
        {RecordArgs("years/pattern.json", "o", 10),
         "years/2004/tlow.tif: cannot open the \"tlow\" raster: No such file or directory (the "
         "year 2004 of --years 2001-2010)"},
        {MapArgs("rec/grid.json", "o") + std::vector<std::string>{"--per-year"},
         "--per-year needs --years FIRST-LAST"},
        {MapArgs("years/pattern.json", "o"), "names years: give --years FIRST-LAST"},
        {RecordArgs("rec/grid.json", "o", 10, {"--format", "netcdf"}),
         "--format netcdf makes a single year's map: not with --years"},
    };
    for (const auto& c : cases) {
        const Result r = s.Execute("tav-map", "", c.args);
        // Status 2 tells these faults from the 1 of a run that ended with warnings or a refused
        // merge. All cases share the output folder, so a risk map left by one of them would show
        // up here.
        EXPECT_EQ(r.status, 2) << c.message << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(s.Exists("o/MAIZE_risk.tif"));
    }
}

}  // namespace
}  // namespace tav::map::test
