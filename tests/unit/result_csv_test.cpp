// The CSV tables: the exact headers, a row per starting period with the season codes, one row for
// a run without seasons, and fields quoted as RFC 4180 asks.
#include "tav/render/csv/result_csv.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace tav {
namespace {

// Cuts at each LF and leaves it out of the row. Quotes are not looked at, so a quoted field
// holding a line break would count as two rows.
std::vector<std::string> RowsOf(const std::string& text) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "every row ends with LF";
        // EXPECT_NE only records the failure. Without the break, npos + 1 would wrap to 0 and the
        // loop would start again at the first row for ever.
        if (end == std::string::npos) break;
        rows.push_back(text.substr(start, end - start));
        EXPECT_EQ(rows.back().find('\r'), std::string::npos) << "LF alone, no CR";
        start = end + 1;
    }
    return rows;
}

// A complete annual run that the tests then alter. The second and third starts carry the coded
// lengths 88 and 99. Every label is a padded "Sep  ", so all rows show period of year 9 and the
// label without its spaces.
PredictionResult SeasonsRun() {
    PredictionResult r;
    r.plantName = "MAIZE.PLT";
    r.soilName = "DEEPLOAM.SOL";
    r.climateName = "OXFORD.CML";
    r.climateKind = 1;
    r.soilGlr = 2;
    for (std::size_t p = 0; p < 12; ++p) {
        r.periodLabels[p] = "Sep  ";
        r.lgs[p] = p == 1 ? 88.0f : p == 2 ? 99.0f : 4.5f;
        r.ovlr[p] = static_cast<int16_t>(p + 1);
        // Every row of lr is filled, the quality row 23 too, so a row absent from the calendar is
        // absent by rule and not for want of data. The last period holds 11 % 10 = 1.
        for (auto& row : r.lr) row[p] = static_cast<int16_t>(p % 10);
    }
    return r;
}

TEST(CsvTables, HeadersAreExact) {
    EXPECT_EQ(csv::Header(csv::Table::Seasons),
              "run,plant,soil,climate,climate_kind,start,period_of_year,start_label,lgs,lgs_code,"
              "ovlr,soil_glr,stop\n");
    EXPECT_EQ(csv::Header(csv::Table::Calendar),
              "run,plant,soil,climate,factor,factor_key,factor_name,period,period_label,lr\n");
    EXPECT_EQ(csv::Header(csv::Table::Runs),
              "run,plant,soil,climate,climate_kind,best_ovlr,best_class,window_starts,"
              "window_labels,window_size,stop\n");
    // The LF header's last character sits at size() - 1. The header asked for with {true} is one
    // character longer, so the cut there leaves exactly CR LF.
    EXPECT_EQ(
        csv::Header(csv::Table::Runs, {true}).substr(csv::Header(csv::Table::Runs).size() - 1),
        "\r\n");
}

TEST(CsvTables, SeasonRowsCarryTheCodesOfRanOutAndDeath) {
    std::string out;
    csv::AppendRows(out, csv::Table::Seasons, 3, SeasonsRun());
    const auto rows = RowsOf(out);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,1,9,Sep,4.5,,1,2,");
    // The code stands beside the number and does not replace it: 88 gives ran_out, 99 on the next
    // row gives death, and both rows keep their OVLR.
    EXPECT_EQ(rows[1], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,2,9,Sep,88,ran_out,2,2,");
    EXPECT_EQ(rows[2], "3,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,3,9,Sep,99,death,3,2,");
}

TEST(CsvTables, RunsWithoutSeasonsHaveOneRowWithTheirStop) {
    const struct {
        const char* name;
        RunEnd end;
        bool perennial;
        // A stop at the soil leaves soil_glr blank too, while a quality stop and a perennial keep
        // the 2 already found.
        const char* row;
    } cases[] = {
        {"perennial", RunEnd::Complete, true,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,,2,perennial"},
        {"no horizons", RunEnd::NoSoilHorizons, false,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,,,no soil horizons"},
        {"quality pass", RunEnd::QualityTooHard, false,
         "1,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,,2,texture too hard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a run full of seasons shows that `end` and `perennial` blank the columns,
        // not a lack of numbers.
        PredictionResult r = SeasonsRun();
        r.end = c.end;
        r.perennial = c.perennial;
        std::string out;
        csv::AppendRows(out, csv::Table::Seasons, 1, r);
        EXPECT_EQ(out, std::string(c.row) + "\n");
        std::string calendar;
        csv::AppendRows(calendar, csv::Table::Calendar, 1, r);
        // A perennial ends as Complete and still has its calendar; only the two stops give none.
        EXPECT_EQ(calendar.empty(), c.end != RunEnd::Complete);
    }
    PredictionFiles f;
    f.plantName = "BAD.PLT";
    f.soilName = "SAND.SOL";
    f.climateName = "OXFORD.CML";
    f.climateKind = 1;
    std::string out;
    // A failed run has no result, so its row is made from the file names alone. Blank fields fill
    // the gap so that "error" lands in the stop column, the 13th here and the 11th in the runs
    // table.
    csv::AppendErrorRows(out, csv::Table::Seasons, 9, f);
    EXPECT_EQ(out, "9,BAD.PLT,SAND.SOL,OXFORD.CML,1,,,,,,,,error\n");
    out.clear();
    csv::AppendErrorRows(out, csv::Table::Runs, 9, f, {true});
    EXPECT_EQ(out, "9,BAD.PLT,SAND.SOL,OXFORD.CML,1,,,,,,error\r\n");
}

TEST(CsvTables, CalendarHasARowPerFactorRowAndPeriod) {
    PredictionResult r = SeasonsRun();
    std::string out;
    csv::AppendRows(out, csv::Table::Calendar, 2, r);
    auto rows = RowsOf(out);
    EXPECT_EQ(rows.size(), 13u * 12u);  // rows 12 to 24 without 23 (no quality), and SOILGLR
    EXPECT_EQ(rows[0],
              "2,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,12,daylength_plant_clock,Fact12. Dayl.plnt "
              "clock,1,Sep,0");
    // Rows go factor by factor with twelve periods each, so index 36 opens the fourth factor, 12 +
    // 3 = 15.
    EXPECT_EQ(rows[3 * 12],
              "2,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,15,brief_cold,Fact15. Brief cold,1,Sep,0");
    // The last value is the 1 that lr holds for period 12, not the soilGlr of 2.
    EXPECT_EQ(rows.back(), "2,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,soil_glr,SOILGLR,12,Sep,1");
    // A quality factor other than 0 brings row 23 in, which makes fourteen groups of twelve.
    r.qualityFactor = 5;
    out.clear();
    csv::AppendRows(out, csv::Table::Calendar, 2, r);
    EXPECT_EQ(RowsOf(out).size(), 14u * 12u);
}

// The runs table: the best OVLR and the whole sowing window by the period of the year, with the
// runs that have no seasons named apart.
TEST(CsvTables, RunsTableHoldsTheSowingWindow) {
    const std::array<std::string, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const struct {
        const char* name;
        int firstMonth;                // the file's first period, 1 to 12
        // The lowest rating is the best. In the "coded season" case the 0 at LGS 99 would win if
        // it counted; the window is the two 7s instead.
        std::array<int16_t, 12> ovlr;  // with LGS 4.5 everywhere but where `coded` says
        std::array<float, 12> lgs;
        bool perennial;
        const char* row;
    } cases[] = {
        {"all twelve tie",
         1,
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f},
         false,
         "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CML,1,2,high,1 2 3 4 5 6 7 8 9 10 11 12,Jan Feb Mar Apr "
         "May Jun Jul Aug Sep Oct Nov Dec,12,"},
        {"a window in a file that starts in March",
         3,
         {5, 5, 3, 3, 5, 5, 5, 5, 5, 5, 5, 3},
         {4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f},
         false,
         "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CML,1,3,moderate,5 6 2,May Jun Feb,3,"},
        {"a coded season never counts",
         1,
         {0, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8},
         {99.0f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 4.5f, 88.0f},
         false,
         "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CML,1,7,nil,2 3,Feb Mar,2,"},
        {"every season coded",
         1,
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         {99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 99.0f, 88.0f, 88.0f},
         false,
         "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,no season,,,0,"},
        {"perennial",
         1,
         {},
         {},
         true,
         "1,WHEAT.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,perennial: no seasons to rate,,,,perennial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PredictionResult r = SeasonsRun();
        r.plantName = "WHEAT.PLT";
        r.perennial = c.perennial;
        r.ovlr = c.ovlr;
        r.lgs = c.lgs;
        // Turns the labels to the file's first month: with firstMonth 3, p = 0 gives Mar and p =
        // 11 gives (2 + 11) % 12 = 1, Feb. The window therefore reads 5 6 2, in file order and not
        // sorted.
        for (std::size_t p = 0; p < 12; ++p)
            r.periodLabels[p] = months[(c.firstMonth - 1 + p) % 12] + "  ";
        std::string out;
        csv::AppendRows(out, csv::Table::Runs, 1, r);
        EXPECT_EQ(out, std::string(c.row) + "\n");
    }
    // Unlike a perennial, which explains itself in best_class, a stopped run leaves that column
    // blank and speaks only in stop.
    PredictionResult stopped = SeasonsRun();
    stopped.end = RunEnd::NoSoilHorizons;
    std::string out;
    csv::AppendRows(out, csv::Table::Runs, 4, stopped, {true});
    EXPECT_EQ(out, "4,MAIZE.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,no soil horizons\r\n");
}

TEST(CsvFields, QuotedOnlyWhenTheyMustBe) {
    // A comma, a quote or a line break forces the quotes, and a quote inside is doubled.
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
        csv::AppendField(out, c.text);
        EXPECT_EQ(out, c.field);
    }
}

}  // namespace
}  // namespace tav
