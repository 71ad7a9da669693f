// The CSV tables: the exact headers, a row per starting period with the season codes, one row for
// a run without seasons, and fields quoted as RFC 4180 asks.
#include "tav/render/csv/result_csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tav {
namespace {

// Cuts the text at each CR LF and drops the pair, so an LF on its own stays inside its row. Empty
// text gives no rows. Text left after the last CR LF fails the calling test and is not returned.
std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every row ends with CR LF";
        // EXPECT_NE records the failure and goes on, so the loop has to be left here: npos + 2
        // wraps round to 1 and the search would start over without end.
        if (end == std::string::npos) break;
        rows.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return rows;
}

PredictionResult seasonsRun() {
    PredictionResult r;
    r.plantName = "MAIZE.PLT";
    r.soilName = "DEEPLOAM.SOL";
    r.climateName = "OXFORD.CML";
    r.climateKind = 1;
    r.soilGlr = 2;
    for (std::size_t p = 0; p < 12; ++p) {
        r.periodLabels[p] = "Sep  ";
        // The second and third periods hold the values that the season rows turn into the codes
        // ran_out and death; 4.5 is an ordinary length and leaves the code blank.
        r.lgs[p] = p == 1 ? 88.0f : p == 2 ? 99.0f : 4.5f;
        // One more than the index, so it equals the start number in the same row and a value taken
        // from another period shows up.
        r.ovlr[p] = static_cast<int16_t>(p + 1);
        for (auto& row : r.lr) row[p] = static_cast<int16_t>(p % 10);
    }
    return r;
}

TEST(CsvTables, HeadersAreExact) {
    EXPECT_EQ(csv::header(csv::Table::Seasons),
              "run,plant,soil,climate,climate_kind,start,start_label,lgs,lgs_code,ovlr,soil_glr,"
              "stop\r\n");
    EXPECT_EQ(csv::header(csv::Table::Calendar),
              "run,plant,soil,climate,factor,factor_name,period,period_label,lr\r\n");
}

// The padded label comes out without its blanks, 88.0f is written without a decimal point, and the
// stop field stays empty for a run that was not stopped.
TEST(CsvTables, SeasonRowsCarryTheCodesOfRanOutAndDeath) {
    std::string out;
    csv::appendRows(out, csv::Table::Seasons, 3, seasonsRun());
    const auto rows = rowsOf(out);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,1,Sep,4.5,,1,2,");
    EXPECT_EQ(rows[1], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,2,Sep,88,ran_out,2,2,");
    EXPECT_EQ(rows[2], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,3,Sep,99,death,3,2,");
}

// seasonsRun fills lgs, ovlr and soilGlr for each case, so a blank field comes from the stop or
// the perennial flag and not from absent data. soil_glr is blank after a stop at the soil stage
// but keeps its 2 after one at the quality stage.
TEST(CsvTables, RunsWithoutSeasonsHaveOneRowWithTheirStop) {
    const struct {
        const char* name;
        RunStop stop;
        StopStage stage;
        bool perennial;
        const char* row;
    } cases[] = {
        {"perennial", RunStop::None, StopStage::None, true,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,2,perennial"},
        {"no horizons", RunStop::NoSoilHorizons, StopStage::Soil, false,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,,no soil horizons"},
        {"quality pass", RunStop::TextureTooHard, StopStage::Quality, false,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,2,texture too hard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PredictionResult r = seasonsRun();
        r.stop = c.stop;
        r.stopStage = c.stage;
        r.perennial = c.perennial;
        std::string out;
        csv::appendRows(out, csv::Table::Seasons, 1, r);
        EXPECT_EQ(out, std::string(c.row) + "\r\n");
        std::string calendar;
        csv::appendRows(calendar, csv::Table::Calendar, 1, r);
        // A perennial run has no seasons but still gets its calendar rows; a stopped run gets
        // none.
        EXPECT_EQ(calendar.empty(), c.stop != RunStop::None);
    }
    PredictionFiles f;
    f.plantName = "BAD.PLT";
    f.soilName = "SAND.SOL";
    f.climateName = "OXFORD.CML";
    f.climateKind = 1;
    std::string out;
    // A failed run has only its file names to show. The row still has twelve fields: the six
    // between climate_kind and stop are blank.
    csv::appendErrorRows(out, csv::Table::Seasons, 9, f);
    EXPECT_EQ(out, "9,BAD.PLT,SAND.SOL,OXFORD.CML,1,,,,,,,error\r\n");
}

TEST(CsvTables, CalendarHasARowPerFactorRowAndPeriod) {
    PredictionResult r = seasonsRun();
    std::string out;
    csv::appendRows(out, csv::Table::Calendar, 2, r);
    auto rows = rowsOf(out);
    EXPECT_EQ(rows.size(), 13u * 12u);  // rows 12 to 24 without 23 (no quality), and SOILGLR
    EXPECT_EQ(rows[0], "2,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,12,Fact12. Dayl.plnt clock,1,Sep,0");
    // The soil row comes after row 24, under factor number 1; its value in period 12 is 11 % 10 =
    // 1.
    EXPECT_EQ(rows.back(), "2,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,SOILGLR,12,Sep,1");
    r.qualityFactor = 5;
    // appendRows adds to what the string already holds: without this the count would be 156 + 168
    // = 324.
    out.clear();
    csv::appendRows(out, csv::Table::Calendar, 2, r);
    EXPECT_EQ(rowsOf(out).size(), 14u * 12u);
}

// A comma, a quote or a line feed puts the field in quotes, and a quote inside is doubled. Empty
// text stays an empty field without quotes.
TEST(CsvFields, QuotedOnlyWhenTheyMustBe) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"PLAIN.PLT", "PLAIN.PLT"},
        {"A,B.PLT", "\"A,B.PLT\""},
        {"SAY\"HI\".PLT", "\"SAY\"\"HI\"\".PLT\""},
        {"LINE\nEND", "\"LINE\nEND\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        csv::appendField(out, c.text);
        EXPECT_EQ(out, c.field);
    }
}

}  // namespace
}  // namespace tav
