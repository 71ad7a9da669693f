// The arithmetic and the readers of tav-map, without GDAL.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "tav/map/cell_bands.h"
#include "tav/map/cell_climate.h"
#include "tav/map/manifest.h"
#include "tav/map/map_run.h"
#include "tav/map/outputs.h"
#include "tav/map/soil_grid.h"

namespace tav::map {
namespace {

// Returns the message of the FatalError that f throws, or an empty string when f returns normally.
// A search for an expected text then fails on a fault that was not raised. An exception of another
// type is not caught here and fails the test by itself.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}

// The eight items a manifest must name, as JSON members without the enclosing braces or a trailing
// comma, so that a test can append ",..." with further items. Irrig, flood and daylength are left
// out because they are optional.
const char* const kAllItems =
    R"("rain":"r.tif","evap":"e.tif","solar":"s.tif","tmax":"tx.tif","tmin":"tn.tif",)"
    R"("tlow":"tl.tif","wind":"w.tif","wind_max":"wm.tif")";

TEST(Manifest, ReadsKindStartAndItemsRelativeToItsFolder) {
    const GridManifest m = ParseManifest(
        std::string(R"({"kind":3,"start":30,"items":{)") + kAllItems +
            R"(,"irrig":{"path":"i.tif","scale":0.1,"offset":-2},"daylength":"/abs/d.tif"}})",
        "grids/m.json");
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.start, 30);
    EXPECT_EQ(m.items[kRain]->resolvedPath, "grids/r.tif");
    EXPECT_EQ(m.items[kIrrig]->resolvedPath, "grids/i.tif");
    EXPECT_DOUBLE_EQ(m.items[kIrrig]->scale, 0.1);
    EXPECT_DOUBLE_EQ(m.items[kIrrig]->offset, -2);
    EXPECT_EQ(m.items[kDaylength]->resolvedPath, "/abs/d.tif");
    // An item the manifest does not name stays empty, so its presence has to be tested before it
    // is dereferenced as above.
    EXPECT_FALSE(m.items[kFlood]);
}

TEST(Manifest, FaultsNameTheFileAndWhatIsWrong) {
    const std::string items = kAllItems;
    struct Case {
        std::string text, expected;
    };
    // Each text holds one fault. The number 1e999 is well-formed JSON but too large for a double,
    // and it too has to come back as a FatalError, because ErrorOf lets the JSON library's own
    // exceptions through. With only "rain" given, the message names "evap", the first of the
    // missing items.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"kind":1e999})", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"items":{)" + items + "}}", "no \"kind\""},
        {R"({"kind":7,"items":{)" + items + "}}", "climate kind 1 to 6"},
        {R"({"kind":1.5,"items":{)" + items + "}}", "climate kind 1 to 6"},
        {R"({"kind":1,"start":13,"items":{)" + items + "}}", "is not a period of kind 1 (1 to 12)"},
        {R"({"kind":5,"start":53,"items":{)" + items + "}}", "(1 to 52)"},
        {R"({"kind":2,"start":3,"items":{)" + items + "}}", "always starts in period 1"},
        {R"({"kind":1,"items":{)" + items + R"(,"tmx":"x.tif"}})", "unknown climate item \"tmx\""},
        {R"({"kind":1,"extra":1,"items":{)" + items + "}}", "unknown key \"extra\""},
        {R"({"kind":1,"items":{"rain":"r.tif"}})", "no raster for the item \"evap\""},
        {R"({"kind":1,"items":{)" + items + R"(,"irrig":{"scale":2}}})", "has no \"path\""},
        {R"({"kind":1,"items":{)" + items + R"(,"irrig":{"path":"i","scale":"x"}}})",
         "\"scale\" is not a number"},
        {R"({"kind":1,"items":{)" + items + R"(,"irrig":3}})", "neither a raster path"},
        {R"({"kind":1,"items":{)" + items + R"(,"irrig":""}})", "the raster path is empty"},
    };
    for (const Case& c : cases) {
        const std::string e = ErrorOf([&] { ParseManifest(c.text, "m.json"); });
        // The manifest's name has to be in the message whatever the fault, so it is checked apart
        // from the text of the case.
        EXPECT_NE(e.find("m.json: "), std::string::npos) << c.text;
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.text << " gave: " << e;
    }
    // The three items that may be left out, and a description for people.
    EXPECT_NO_THROW(
        ParseManifest(R"({"kind":2,"description":"test","items":{)" + items + "}}", "m.json"));
    EXPECT_NE(ErrorOf([&] {
                  ParseManifest(R"({"kind":2,"description":3,"items":{)" + items + "}}", "m.json");
              }).find("\"description\" must be a text"),
              std::string::npos);
}

// A frame of kind 2 from period 1 with a raster for every item, day length as chosen. With a
// daylength raster the tests can pass NAN as the latitude; without one the latitude decides the
// day lengths and has to be usable.
ClimateFrame FrameWith(bool daylength) {
    std::array<bool, 11> present;
    present.fill(true);
    present[kDaylength] = daylength;
    return MakeClimateFrame(2, 1, present);
}

// The same number for every item and period. Period p of an item lies at item * 12 + p, so a test
// starts from a valid cell of zeros and then overwrites the places it is about.
CellValues CellOf(double v) {
    CellValues values;
    values.fill(v);
    return values;
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The last two cases
// sit at the ends of the 16-bit range: -32768.5 goes to the even -32768 and is still accepted.
TEST(CellClimate, WholeItemsAreRoundedAsClimateStoresATypedValue) {
    const ClimateFrame frame = FrameWith(true);
    struct Case {
        double typed;
        float stored;
    };
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{2.4999, 2},
                          Case{32767.4, 32767}, Case{-32768.5, -32768}}) {
        CellValues v = CellOf(0);
        for (int p = 0; p < 12; ++p) v[kRain * 12 + p] = c.typed;
        ClimateInput in;
        ASSERT_EQ(CellClimate(frame, v, NAN, in), kCellOk) << c.typed;
        EXPECT_EQ(in.items[kRain][5], c.stored) << c.typed;
    }
}

// The range is applied to the rounded value: 32767.5 goes to the even 32768, one above the 16-bit
// maximum, and -32768.6 goes to -32769. Flood has to lie from 0 to 1 as given, so 0.5 passes and
// -0.1 does not, although it would round to 0. For day length, 11.25 fits its text field and
// 1234567 does not.
TEST(CellClimate, ValuesAClimateFileCannotHoldLeaveTheCellOut) {
    const ClimateFrame frame = FrameWith(true);
    struct Case {
        int item;
        double value;
        bool ok;
    };
    const Case cases[] = {
        {kRain, 32767.5, false},   {kRain, -32768.6, false},  {kSolar, 1e30, false},
        {kFlood, 0.5, true},       {kFlood, 1, true},         {kFlood, 1.5, false},
        {kFlood, -0.1, false},     {kDaylength, 11.25, true}, {kDaylength, 1234567, false},
        {kDaylength, 1e39, false},
    };
    for (const Case& c : cases) {
        CellValues v = CellOf(0);
        // Only period 7 of one item is changed, so a check that looked at the first period alone
        // would let the bad value through.
        v[c.item * 12 + 7] = c.value;
        ClimateInput in;
        // The fault carries the item in its number, kCellItemBeyond + item, so the codes from
        // kCellItemBeyond on must stay free for the eleven items in their order.
        const CellFault f = CellClimate(frame, v, NAN, in);
        if (c.ok)
            EXPECT_EQ(f, kCellOk) << c.item << " " << c.value;
        else
            EXPECT_EQ(f, kCellItemBeyond + c.item) << c.item << " " << c.value;
    }
}

// The expected numbers are what is read back from the written text. 9.87654 is cut to 9.876, where
// rounding to three decimals would give 9.877, and 12.345 is cut to 12.34. The comparison is
// exact, hence the float literals.
TEST(CellClimate, DayLengthsAreTheTextsClimateWrites) {
    const ClimateFrame frame = FrameWith(true);
    struct Case {
        double typed;
        float read;
    };
    // A corrected day length keeps its text up to the 6 characters of a field (cut, not rounded).
    for (const Case& c : {Case{11.25, 11.25f}, Case{12.345, 12.34f}, Case{12.8, 12.8f},
                          Case{9.87654, 9.876f}, Case{13, 13}}) {
        CellValues v = CellOf(0);
        v[kDaylength * 12] = c.typed;
        ClimateInput in;
        ASSERT_EQ(CellClimate(frame, v, NAN, in), kCellOk);
        EXPECT_EQ(in.items[kDaylength][0], c.read) << c.typed;
    }
}

TEST(CellClimate, WithoutADaylengthRasterTheLatitudeGivesClimatesTexts) {
    const ClimateFrame frame = FrameWith(false);
    ClimateInput in;
    // Latitude 43 of a monthly file from January: CLIMATE's texts 10.4 ... 10.1.
    const Periods<float> at43 = {10.4f, 11.5f, 12.9f, 14.4f, 15.7f, 16.5f,
                                 16.1f, 15.0f, 13.5f, 12.1f, 10.8f, 10.1f};
    // All four latitudes round to 43 and must give identical day lengths, so nothing is
    // interpolated between degrees. 42.5 itself is not among them because it rounds to the even
    // 42.
    for (double lat : {43.0, 42.6, 43.4999, 42.5000001}) {
        ASSERT_EQ(CellClimate(frame, CellOf(0), lat, in), kCellOk) << lat;
        EXPECT_EQ(in.items[kDaylength], at43) << lat;
    }
    // Whole degrees as CLIMATE takes them: halves to even.
    EXPECT_EQ(WholeLatitude(42.5), 42);
    EXPECT_EQ(WholeLatitude(43.5), 44);
    EXPECT_EQ(WholeLatitude(-43.5), -44);
    ASSERT_EQ(CellClimate(frame, CellOf(0), 60.5, in), kCellOk);  // 60
    EXPECT_EQ(in.items[kDaylength][5], 22.2f);
    // The limit of 60 degrees holds for the rounded latitude: 60.5 becomes 60 and passes, 60.51
    // becomes 61 and does not. It applies south of the equator as well, and a NaN latitude has a
    // fault of its own.
    EXPECT_EQ(CellClimate(frame, CellOf(0), 60.51, in), kCellBeyond60);
    EXPECT_EQ(CellClimate(frame, CellOf(0), -61, in), kCellBeyond60);
    EXPECT_EQ(CellClimate(frame, CellOf(0), NAN, in), kCellNoLatitude);
}

TEST(CellClimate, NodataInAnyItemWins) {
    const ClimateFrame frame = FrameWith(true);
    CellValues v = CellOf(0);
    // Rain comes before solar in the order of items, so a loop that returned at its first fault
    // would report rain as beyond its range. The NaN has to be looked for in all items before that
    // fault is given.
    v[kRain * 12 + 3] = 99999;  // beyond 16 bits
    v[kSolar * 12 + 11] = NAN;
    ClimateInput in;
    EXPECT_EQ(CellClimate(frame, v, NAN, in), kCellNodata);
    // An item without a raster is 0, whatever the cell holds for it.
    std::array<bool, 11> present;
    present.fill(true);
    present[kIrrig] = false;
    // The other eleven irrig periods hold 1, so the row of zeros shows that the cell's numbers for
    // an item without a raster are not used, and the NaN among them does not make the cell nodata.
    v = CellOf(1);
    v[kIrrig * 12] = NAN;
    ASSERT_EQ(CellClimate(MakeClimateFrame(2, 1, present), v, NAN, in), kCellOk);
    EXPECT_EQ(in.items[kIrrig], Periods<float>{});
}

// Month names are padded with blanks on the right, while numbers also keep one blank in front. The
// periods run on past the end of the year: the eighth from ten-day period 30 is 37 - 36 = 1, and
// the twelfth from week 50 is 61 - 52 = 9.
TEST(CellClimate, PeriodLabelsAreTheFiveCharactersTavReads) {
    std::array<bool, 11> all;
    all.fill(true);
    EXPECT_EQ(MakeClimateFrame(1, 11, all).periodLabels[0], "Nov  ");
    EXPECT_EQ(MakeClimateFrame(1, 11, all).periodLabels[2], "Jan  ");
    EXPECT_EQ(MakeClimateFrame(3, 30, all).periodLabels[7], " 1   ");
    EXPECT_EQ(MakeClimateFrame(5, 50, all).periodLabels[11], " 9   ");
}

// The column counts starts from 1, with 0 for no usable start. An LGS of 99 marks a start that
// died and 88 one that ran out of periods, and both are passed over before OVLR is compared. The
// first and last cases both give OVLR 9, so only the column tells a poor season from none.
TEST(BestStart, LowestOvlrOfTheSeasonsThatEnd) {
    struct Case {
        Periods<float> lgs;
        Periods<int16_t> ovlr;
        int column, best;
    };
    const Case cases[] = {
        // Every start dies or runs out: none.
        {{99, 99, 88, 88, 99, 99, 99, 99, 99, 99, 99, 88},
         {9, 9, 88, 88, 9, 9, 9, 9, 9, 9, 9, 88},
         0,
         9},
        // The lowest OVLR wins; 88 and 99 seasons never do, whatever their OVLR.
        {{99, 3.9f, 3.8f, 88, 99, 99, 99, 99, 99, 99, 99, 99},
         {0, 3, 1, 0, 9, 9, 9, 9, 9, 9, 9, 9},
         3,
         1},
        // A tie goes to the earliest start.
        {{5, 4, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {4, 2, 3, 2, 2, 5, 5, 5, 5, 5, 5, 5}, 2, 2},
        // A season that ends with OVLR 9 still counts.
        {{99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 2.5f},
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         12,
         9},
    };
    for (const Case& c : cases) {
        const BestStart b = FindBestStart(c.lgs, c.ovlr);
        EXPECT_EQ(b.column, c.column);
        EXPECT_EQ(b.ovlr, c.best);
    }
    // Band 25 holds the period of the year of the best start.
    EXPECT_EQ(PeriodOfYear(1, 11, 3), 1);
    EXPECT_EQ(PeriodOfYear(3, 30, 12), 5);
    EXPECT_EQ(PeriodOfYear(5, 52, 1), 52);
    EXPECT_EQ(PeriodOfYear(2, 1, 12), 12);
}

TEST(SoilTable, ClassesAndTheirFilesRelativeToTheTable) {
    // The text has a CRLF line end, an empty line and blanks around the fields, and none of these
    // may reach the class or the path. A relative soil file is taken from the table's folder, and
    // an absolute one is kept.
    const SoilTable t =
        ParseSoilTable("class,soil\r\n1,DEEP.SOL\n\n-3, /x/SAND.SOL \n", "t/soils.csv");
    ASSERT_EQ(t.soils.size(), 2u);
    EXPECT_EQ(t.soils[0].path, "t/DEEP.SOL");
    EXPECT_EQ(t.soils[0].name, "DEEP.SOL");
    EXPECT_EQ(t.soils[1].path, "/x/SAND.SOL");
    // Indexes follow the order of the table's rows, not the class numbers. A class not listed, a
    // fraction and NaN all give -1, so a raster value is not rounded to the nearest class.
    EXPECT_EQ(SoilIndexOf(t, 1.0), 0);
    EXPECT_EQ(SoilIndexOf(t, -3.0), 1);
    EXPECT_EQ(SoilIndexOf(t, 2.0), -1);
    EXPECT_EQ(SoilIndexOf(t, 1.5), -1);
    EXPECT_EQ(SoilIndexOf(t, NAN), -1);
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c :
         {Case{"", "empty"}, Case{"soil,class\n1,A\n", "header"},
          Case{"class,soil\n", "names no soil"},
          Case{"class,soil\nx,A\n", "soils.csv:2: the class \"x\" is not a whole"},
          Case{"class,soil\n1.5,A\n", "not a whole number"},
          Case{"class,soil\n1\n", "expected a class and a soil file"},
          Case{"class,soil\n1,A,B\n", "more than two columns"},
          Case{"class,soil\n1,A\n1,B\n", "soils.csv:3: the class 1 is given twice"}}) {
        const std::string e = ErrorOf([&] { ParseSoilTable(c.text, "soils.csv"); });
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.text << " gave: " << e;
    }
}

// Shards are numbered from 1 and each gets the half-open range of rows [first, end). Carrying end
// over as the next expected first proves that there is no gap and no overlap. The pairs include
// grids with fewer blocks than shards, such as one row for 40 shards, where some ranges have to be
// empty.
TEST(Shards, BlocksOfRowsCoverTheGridOnceAndInOrder) {
    for (int height : {1, 255, 256, 257, 600, 5000}) {
        for (int n : {1, 2, 3, 7, 40}) {
            int next = 0;
            for (int i = 1; i <= n; ++i) {
                const auto [first, end] = ShardRows(height, i, n);
                EXPECT_EQ(first, next) << height << " " << i << "/" << n;
                EXPECT_LE(first, end);
                // Every shard that has rows starts on a block boundary. A shard left without rows
                // at the end starts at height itself, which need not be a multiple of the block
                // size.
                EXPECT_TRUE(first % kShardBlockRows == 0 || first == height);
                next = end;
            }
            EXPECT_EQ(next, height) << height << " " << n;
        }
    }
}

TEST(ClassCounts, CsvCountsEveryOvlrAndNodata) {
    ClassCounts counts{};
    // The value 3.5 is no whole OVLR and is counted with kNodata, which gives the 2 in the last
    // row. The rows add up to the seven values passed in, and an OVLR that does not occur still
    // gets its row with 0.
    CountClasses({0, 2, 2, 9, kNodata, 3.5f, 5}, counts);
    EXPECT_EQ(ClassesCsv(counts),
              "best_ovlr,class,cells\n0,high,1\n1,high,0\n2,high,2\n3,moderate,0\n4,moderate,0\n"
              "5,low,1\n6,low,0\n7,nil,0\n8,nil,0\n9,rapid death,1\nnodata,nodata,2\n");
}

}  // namespace
}  // namespace tav::map

#include "tav/map/units.h"

namespace tav::map {
namespace {

TEST(Units, EachKnownUnitBecomesTheClimateFilesUnit) {
    struct Case {
        int item;
        const char* units;
        int kind, start;
        double value;  // in `units`, for the first of the twelve periods
        double expected;
    };
    // Temperatures become degC, wind km/h, radiation MJ per square metre and water mm for the
    // period. So 2.5 m/s is 9 km/h, and 250 W for the 86400 seconds of a day is 21.6 MJ. A rate of
    // water is multiplied by the days of its period as well: 2.5 mm a day gives 77.5 in January,
    // 70 in February.
    for (const Case& c : {
             Case{6, "K", 2, 1, 298.15, 25},
             Case{7, " degF ", 2, 1, 50, 10},
             Case{8, "degC", 2, 1, 3, 3},
             Case{9, "m s**-1", 2, 1, 2.5, 9},
             Case{10, "m/s", 2, 1, 10, 36},
             Case{5, "J m-2", 2, 1, 18.5e6, 18.5},
             Case{5, "kJ m-2", 2, 1, 18500, 18.5},
             Case{5, "W m-2", 2, 1, 250, 21.6},
             Case{0, "kg m-2 s-1", 1, 3, 0.0000112, 0.0000112 * 86400 * 31},  // March
             Case{0, "mm/day", 2, 1, 2.5, 77.5},                              // January
             Case{1, "mm day-1", 1, 2, 2.5, 70},                              // February
             Case{0, "mm/day", 3, 6, 2.5, 20},  // ten-day period 6: 21 to 28 February
             Case{0, "mm/day", 3, 36, 1, 11},   // 21 to 31 December
             Case{2, "mm/day", 5, 52, 1, 8},    // week 52
             Case{0, "inches", 2, 1, 2, 50.8},
             Case{4, "hours", 2, 1, 12.5, 12.5},
         }) {
        const UnitConversion u = ConversionFor(c.item, c.units, c.kind, c.start, "r.tif");
        EXPECT_NEAR(c.value * u.mul[0] + u.add[0], c.expected, 1e-9)
            << c.units << " kind " << c.kind << " start " << c.start;
    }
    // The period of each column follows the start round the year: the twelve months from
    // November are Nov, Dec, Jan ...
    const UnitConversion nov = ConversionFor(0, "mm/day", 1, 11, "r.tif");
    EXPECT_EQ(nov.mul[0], 30);
    EXPECT_EQ(nov.mul[1], 31);
    EXPECT_EQ(nov.mul[3], 28);
    // No unit at all means that the raster is already in the item's own unit, and naming that unit
    // has the same effect.
    EXPECT_TRUE(ConversionFor(6, "", 2, 1, "r.tif").identity);
    EXPECT_TRUE(ConversionFor(0, "mm", 2, 1, "r.tif").identity);
    // The days of the year add up, for every kind.
    for (int kind : {1, 3, 5}) {
        int days = 0;
        // A February of 28 days is used in every kind. The third ten-day period of a month takes
        // what the month has left, 8 to 11 days, and week 52 takes 8 days, since 51 * 7 + 8 = 365.
        const int periods = kind == 1 ? 12 : kind == 3 ? 36 : 52;
        for (int p = 1; p <= periods; ++p) days += DaysOfPeriod(kind, p);
        EXPECT_EQ(days, 365) << kind;
    }
}

// Units are looked up for the item and not in one common list: K is known for tmax but refused for
// rain. The message lists the units that item does accept.
TEST(Units, AnUnknownUnitOrOneOfAnotherItemIsRefusedByName) {
    EXPECT_EQ(
        ErrorOf([] { ConversionFor(6, "furlongs", 2, 1, "g/tmax.tif"); }),
        "g/tmax.tif: unknown units \"furlongs\" for the item \"tmax\" (known: degC, K, degF)");
    EXPECT_NE(ErrorOf([] {
                  ConversionFor(0, "K", 2, 1, "g/rain.tif");
              }).find("unknown units \"K\" for the item \"rain\""),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { ConversionFor(9, "km", 2, 1, "w.tif"); }).find("km/h, m/s"),
              std::string::npos);
}

TEST(Manifest, PeriodPatternsAndListsGiveTwelveFilesByThePeriodOfTheYear) {
    EXPECT_EQ(ExpandPeriodPattern("wc_tmin_{period:02}.tif", 3), "wc_tmin_03.tif");
    EXPECT_EQ(ExpandPeriodPattern("t{period}_{period:03}.tif", 12), "t12_012.tif");
    // A pattern that cannot be expanded gives an empty string and no error. These have no
    // placeholder, a width without its leading 0, no closing brace and a width of zero.
    for (const char* bad : {"t.tif", "t{period:2}.tif", "t{period.tif", "t{period:0}.tif"})
        EXPECT_EQ(ExpandPeriodPattern(bad, 1), "") << bad;
    // A grid of ten-day periods starting at period 35: the files of periods 35, 36, 1 ... 10.
    const GridManifest m =
        ParseManifest(std::string(R"({"kind":3,"start":35,"items":{)") + kAllItems +
                          R"(,"tlow":{"path":"d/tl_{period:02}.tif","units":"K"}}})",
                      "g/grid.json");
    // kAllItems already names tlow, so the JSON text holds that key twice and the later member,
    // the pattern, is the one kept. The same holds for tmax and tmin below.
    const ItemSource& tlow = *m.items[8];
    ASSERT_EQ(tlow.periodPaths.size(), 12u);
    EXPECT_EQ(tlow.periodPaths[0], "g/d/tl_35.tif");
    EXPECT_EQ(tlow.periodPaths[2], "g/d/tl_01.tif");
    EXPECT_EQ(tlow.periodPaths[11], "g/d/tl_10.tif");
    EXPECT_EQ(tlow.units, "K");
    const GridManifest nc = ParseManifest(
        std::string(R"({"kind":2,"items":{)") + kAllItems +
            R"(,"tmax":"NETCDF:\"clim.nc\":tmax","tmin":{"path":"clim.nc","variable":"tmin"}}})",
        "g/grid.json");
    // Only the quoted file name inside the NETCDF name is resolved against the manifest's folder;
    // the prefix and the variable stay as they are. In the form with "path" and "variable" the two
    // remain separate fields.
    EXPECT_EQ(nc.items[6]->resolvedPath, "NETCDF:\"g/clim.nc\":tmax");
    EXPECT_EQ(nc.items[7]->resolvedPath, "g/clim.nc");
    EXPECT_EQ(nc.items[7]->variable, "tmin");
    for (const auto& [item, expected] : std::vector<std::pair<std::string, std::string>>{
             {R"("tlow":["a.tif"])", "item \"tlow\": a list of 1 files, not 12"},
             {R"("tlow":{"path":"t{period}.tif","variable":"t"})",
              "\"variable\" names a variable of one file, not of twelve"},
             {R"("tlow":{"path":"t.nc","units":3})", "\"units\" is not a text"},
             {R"("tlow":{"path":"t.nc","depth":3})",
              "unknown key \"depth\" (path, variable, units, scale, offset)"}}) {
        const std::string text =
            std::string(R"({"kind":2,"items":{)") + kAllItems + "," + item + "}}";
        const std::string err = ErrorOf([&] { ParseManifest(text, "g/grid.json"); });
        EXPECT_NE(err.find(expected), std::string::npos) << item << ": " << err;
    }
}

}  // namespace
}  // namespace tav::map
