#include "tav/engine/climate_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/clock.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A scratch working directory holding the fixture climate files, made current for the test.
class ClimatePage : public testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        dir_ = fs::path(testing::TempDir()) /
               ("climate_page_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(fs::path(TAV_SOURCE_DIR) / "tests/fixtures/climate_page", dir_,
                 fs::copy_options::recursive);
        fs::current_path(dir_);
        screenFile_ = std::tmpfile();
        screen_ = std::make_unique<Console>(input_, screenFile_, false, systemClock());
        useKind(1);
    }
    void TearDown() override {
        screen_.reset();
        std::fclose(screenFile_);
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    void useKind(int kind) { setClimateSlots(context, *climateKindInfo(kind), ""); }
    RunContext run(const std::string& climateName) {
        return RunContext{context,    report,     *screen_,   "PLANTS/GENERAL/TEST.PLT",
                          "TEST.PLT", "TEST.SOL", climateName};
    }
    // Writes a climate file of the current kind from its lines (CR LF ends).
    void writeClimate(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(climateFilePath(context, name), std::ios::binary);
        for (const auto& l : lines) out << l << "\r\n";
    }

    ChainContext context;
    StringOut report;
    EngineState e;

  private:
    fs::path home_, dir_;
    std::FILE* screenFile_ = nullptr;
    ScriptInput input_{{}};
    std::unique_ptr<Console> screen_;
};

TEST_F(ClimatePage, ReadsSiteNamePeriodNamesAndItems) {
    RunContext r = run("TESTSITE.CML");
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
    writeClimate("NAMES.CML",
                 {"***CLIMATE FILE***", "", " 1. CLIMATE site:  Somewhere", "*** DATA", "x", "",
                  "  Jan   Feb   Mar   Apr   May   Jun   Jul   Aug   Sep   Oct   Nov   Dec "});
    context.newPeriodHeadings();
    context.periodHeadings[3] = "old";
    RunContext r = run("NAMES.CML");
    ReadClimateFile(e, r);
    EXPECT_EQ(context.periodHeadings[0], "  Jan");
    EXPECT_EQ(context.periodHeadings[3], "  Apr");
    EXPECT_EQ(context.periodHeadings[11], "  Dec");
}

TEST_F(ClimatePage, ItemsAsTheReaderFindsThem) {
    writeClimate("ODD.CML",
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
    RunContext r = run("ODD.CML");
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
    RunContext r = run("TESTSITE.CML");
    ReadClimateFile(e, r);
    ASSERT_EQ(e.irrig[1], 40);
    writeClimate("NOIRRIG.CML", {"***", "*** DATA", "", "", "", "CLIM 1.", " 5     6"});
    RunContext again = run("NOIRRIG.CML");
    ReadClimateFile(e, again);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(e.irrig[p], 0) << p;
    EXPECT_EQ(e.rain[2], 6);
}

TEST_F(ClimatePage, AFileEndingBeforeItsDataLineIsFatal) {
    writeClimate("SHORT.CML", {"***CLIMATE FILE***", "", " 1. CLIMATE site:  Nowhere"});
    RunContext r = run("SHORT.CML");
    try {
        ReadClimateFile(e, r);
        FAIL() << "no error";
    } catch (const FatalError& err) {
        EXPECT_NE(std::string(err.what()).find("CLIMATES/MONTHS/ACTUAL/SHORT.CML"),
                  std::string::npos)
            << err.what();
    }
    RunContext missing = run("NONE.CML");
    EXPECT_THROW(ReadClimateFile(e, missing), FatalError);
}

}  // namespace
}  // namespace tav
