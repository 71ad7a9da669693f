#include "tav/engine/climate_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "tav/console/console_observer.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/factors.h"
#include "tests/support/step_reports.h"
#include "tests/support/test_console.h"
#include "tests/unit/scratch_folder.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// The report as a golden file shows it: form feeds as "<FF>".
std::string ReadableReport(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\f')
            out += "<FF>";
        else
            out += c;
    }
    return out;
}

void ExpectGolden(const std::string& text, const std::string& name) {
    const fs::path path = fs::path(TAV_SOURCE_DIR) / "tests/golden/climate_page" / name;
    if (std::getenv("UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << "golden file " << name;
}

// A relationship: breakpoints from row 1, ratings from row 11.
void Relationship(EngineState& e, int f, std::vector<float> x, std::vector<float> y) {
    for (std::size_t i = 0; i < x.size(); ++i) e.T[f][1 + i] = x[i];
    for (std::size_t i = 0; i < y.size(); ++i) e.T[f][11 + i] = y[i];
}

// A scratch working directory holding the fixture climate files, made current for the test.
class ClimatePage : public ScratchFolder {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        ScratchFolder::SetUp();
        fs::copy(fs::path(TAV_SOURCE_DIR) / "tests/fixtures/climate_page", dir_,
                 fs::copy_options::recursive);
        fs::current_path(dir_);
        UseKind(1);
    }
    void TearDown() override {
        fs::current_path(home_);
        ScratchFolder::TearDown();
    }

    void UseKind(int kind) { SetClimateSlots(context, *ClimateKindInfoOf(kind), ""); }
    RunContext ContextFor(const std::string& climateName) {
        return RunContext{context,    report,     &observer,  "PLANTS/GENERAL/TEST.PLT",
                          "TEST.PLT", "TEST.SOL", climateName};
    }
    // Writes a climate file of the current kind from its lines (CR LF ends).
    void WriteClimate(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(ClimateFilePath(context, name), std::ios::binary);
        for (const auto& l : lines) out << l << "\r\n";
    }

    ChainContext context;
    StringOut report;
    testing::TestConsole console;
    ConsoleObserver observer{console.screen};
    EngineState e;

  private:
    fs::path home_;
};

TEST_F(ClimatePage, ReadsSiteNamePeriodNamesAndItems) {
    RunContext r = ContextFor("TESTSITE.CML");
    ReadClimateFile(e, r);
    // Everything after the first colon of the site line, its two leading blanks included.
    EXPECT_EQ(e.climateSiteName, "  Lincoln: Broadfields");
    ASSERT_TRUE(context.hasPeriodHeadings);  // made for a context that had none
    EXPECT_EQ(context.periodHeadings[0], "Nov  ");
    EXPECT_EQ(context.periodHeadings[11], "Oct  ");
    EXPECT_EQ(e.rain[1], 60);
    EXPECT_EQ(e.evap[9], 0);
    EXPECT_EQ(e.irrig[2], 60);
    EXPECT_EQ(e.fl[7], 1);
    EXPECT_FLOAT_EQ(e.daylength[5], 12.5f);
    EXPECT_EQ(e.solar[1], 22);
    EXPECT_EQ(e.tmax[3], 22);
    EXPECT_EQ(e.tmin[9], 1);
    EXPECT_EQ(e.tlowest[9], -5);
    EXPECT_EQ(e.windav[1], 18);
    EXPECT_EQ(e.windex[11], 95);
    for (const auto& item : e.C)
        for (float v : item) EXPECT_EQ(v, 0);  // the item table is cleared after the reading
}

TEST_F(ClimatePage, PeriodNamesOfSixCharacterFields) {
    WriteClimate("NAMES.CML",
                 {"***CLIMATE FILE***", "", " 1. CLIMATE site:  Somewhere", "*** DATA", "x", "",
                  "  Jan   Feb   Mar   Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec "});
    context.NewPeriodHeadings();
    context.periodHeadings[3] = "old";
    RunContext r = ContextFor("NAMES.CML");
    ReadClimateFile(e, r);
    EXPECT_EQ(context.periodHeadings[0], "  Jan");
    EXPECT_EQ(context.periodHeadings[3], "  Apr");
    EXPECT_EQ(context.periodHeadings[11], "  Dec");
}

TEST_F(ClimatePage, ItemsAsTheReaderFindsThem) {
    WriteClimate("ODD.CML",
                 {
                     "***CLIMATE FILE***",
                     "no colon on this line",
                     "a colon: but not the site",
                     " 1. CLIMATE site:",
                     "*** DATA",
                     "",
                     "",
                     "1     2     3     4     5     6     7     8     9     10    11    12",
                     "CLIM 7. items may come in any order",
                     " 2.5   3.5  -2.5   40    -7   1e1   .4    0     0     0     0     0",
                     "CLIM25. beyond the table: passed over with its values line",
                     "CLIM 1. (this values line is item 25's)",
                     "CLIM-1. below the table",
                     " 99    99    99    99    99    99    99    99    99    99    99    99",
                     "",
                     "CLIM 8.",
                     " 1     2",
                 });
    RunContext r = ContextFor("ODD.CML");
    ReadClimateFile(e, r);
    EXPECT_EQ(e.climateSiteName, "");
    EXPECT_EQ(context.periodHeadings[0], "1    ");
    EXPECT_EQ(context.periodHeadings[9], "10   ");
    // Integer inputs are rounded to nearest, halves to even.
    const int tmax[] = {0, 2, 4, -2, 40, -7, 10, 0, 0};
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(e.tmax[p], tmax[p]) << p;
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(e.rain[p], 0) << p;
    EXPECT_EQ(e.tmin[1], 1);
    EXPECT_EQ(e.tmin[2], 2);
    EXPECT_EQ(e.tmin[3], 0);  // a short values line leaves the rest 0
}

TEST_F(ClimatePage, ItemsMissingFromAFileReadAsZero) {
    RunContext r = ContextFor("TESTSITE.CML");
    ReadClimateFile(e, r);
    ASSERT_EQ(e.irrig[1], 40);
    WriteClimate("NOIRRIG.CML", {"***", "*** DATA", "", "", "", "CLIM 1.", " 5     6"});
    RunContext again = ContextFor("NOIRRIG.CML");
    ReadClimateFile(e, again);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(e.irrig[p], 0) << p;
    EXPECT_EQ(e.rain[2], 6);
}

TEST_F(ClimatePage, AFileEndingBeforeItsDataLineIsFatal) {
    WriteClimate("SHORT.CML", {"***CLIMATE FILE***", "", " 1. CLIMATE site:  Nowhere"});
    RunContext r = ContextFor("SHORT.CML");
    try {
        ReadClimateFile(e, r);
        FAIL() << "no error";
    } catch (const FatalError& err) {
        EXPECT_NE(std::string(err.what()).find("CLIMATES/MONTHS/ACTUAL/SHORT.CML"),
                  std::string::npos)
            << err.what();
    }
    // An item line with no values line after it: a read past the end.
    WriteClimate("NOVALUES.CML", {"***", "*** DATA", "", "", "", "CLIM 1."});
    RunContext noValues = ContextFor("NOVALUES.CML");
    EXPECT_THROW(ReadClimateFile(e, noValues), FatalError);
    RunContext missing = ContextFor("NONE.CML");
    EXPECT_THROW(ReadClimateFile(e, missing), FatalError);
}

// A plant of the temperate zone on a loam over a clay; quality by the management day length.
void TemperatePlant(EngineState& e) {
    LoadFactorNames(e);
    Relationship(e, 12, {8, 12, 14, 999}, {3, 7, 9});
    Relationship(e, 13, {9, 13, 999}, {4, 9});
    Relationship(e, 18, {4, 15, 25, 32}, {});
    e.T[18][21] = 60;  // OPTDU
    e.T[18][23] = 1500;
    e.T[19][21] = 0.9f;  // PETCF
    Relationship(e, 23, {9, 11, 999}, {2, 9});
    e.T[23][27] = 13;
    e.qf = 13;
    e.RA = 40, e.RB = 30;
    e.DAv = 40, e.DBv = 40, e.DIv = 20;
    e.S[34] = 3, e.S[35] = 5;
    e.S[37] = 15, e.S[38] = 12, e.S[39] = 8, e.S[40] = 5, e.S[41] = 3;
}

TEST_F(ClimatePage, MonthlyActualPage) {
    TemperatePlant(e);
    RunContext r = ContextFor("TESTSITE.CML");
    ReadClimateFile(e, r);
    PrintClimateInputs(e, r);
    ExpectGolden(ReadableReport(report.Text()), "monthly_actual.txt");
    // The quality pass of factor 13 filled row 23 on the way, without printing it.
    EXPECT_EQ(e.L[23][1], 0);
    EXPECT_EQ(e.L[23][8], 6);  // 9.2 hours: 2 + 7 x 0.2 / 2 = 2.7, rating 3
}

TEST_F(ClimatePage, WeeklyAveragePage) {
    UseKind(6);
    LoadFactorNames(e);
    Relationship(e, 12, {9, 999}, {9});
    Relationship(e, 13, {8, 10, 999}, {6, 8});
    Relationship(e, 18, {10, 20, 30, 38}, {});
    e.T[19][21] = 1.2f;
    e.RA = 60;
    e.DAv = 60, e.DBv = 0, e.DIv = 90;
    e.S[34] = 2, e.S[35] = 2;
    e.S[37] = 8, e.S[39] = 15, e.S[41] = 20;
    RunContext r = ContextFor("DESERTWK.CWV");
    ReadClimateFile(e, r);
    PrintClimateInputs(e, r);
    ExpectGolden(ReadableReport(report.Text()), "weekly_average.txt");
}

// A name whose last letter is neither L nor V: the title line stays open and the next line end
// closes it, so no blank line follows it. The screen shows each step at column 10.
TEST_F(ClimatePage, OtherKindLetterAndScreenMessages) {
    TemperatePlant(e);
    fs::copy_file("CLIMATES/MONTHS/ACTUAL/TESTSITE.CML", "CLIMATES/MONTHS/ACTUAL/ODD.CMX");
    RunContext r = ContextFor("ODD.CMX");
    ReadClimateFile(e, r);
    PrintClimateInputs(e, r);
    const std::string title = std::string(35, ' ') +
                              "Calendar of CLIMATE inputs for LR calculation \n" +
                              std::string(27, ' ') + "Nov";
    EXPECT_NE(report.Text().find(title), std::string::npos) << report.Text();
    const std::string shown = console.Output();
    for (const char* step : {"Entering CLIMATE sub-routines", "Writing CLIMATE inputs",
                             "Using development sub-routine", "Using water balance sub-routine"})
        EXPECT_NE(shown.find(std::string(9, ' ') + step + "\n"), std::string::npos) << step;
}

// Values given by a program (a map's cell) are checked as a file's are: a whole-number item
// beyond the 16-bit range, or not a number, is refused with the item and the period; the edges
// of the range are rounded, halves to even.
TEST(ClimateInput, GivenValuesAreCheckedAndRounded) {
    ClimateInput climate{};
    climate.path = "CELL";
    climate.items[6][0] = 32767.4f;
    climate.items[6][1] = -32768.5f;
    climate.items[6][2] = 2.5f;
    climate.items[7][0] = -3.5f;
    EngineState e;
    ApplyClimateInput(e, climate);
    EXPECT_EQ(e.tmax[1], 32767);
    EXPECT_EQ(e.tmax[2], -32768);
    EXPECT_EQ(e.tmax[3], 2);
    EXPECT_EQ(e.tmin[1], -4);
    for (float bad : {32767.5f, -32769.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ClimateInput given = climate;
        given.items[10][4] = bad;
        try {
            ApplyClimateInput(e, given);
            ADD_FAILURE() << bad << " was taken";
        } catch (const FatalError& err) {
            EXPECT_NE(std::string(err.what()).find("item 11, period 5"), std::string::npos)
                << err.what();
        }
    }
    // Day length and solar radiation are kept as they are.
    climate.items[4][0] = 40000.25f;
    ApplyClimateInput(e, climate);
    EXPECT_EQ(e.daylength[1], 40000.25f);
}

}  // namespace
}  // namespace tav
