// Climate files written by CLIMATE, read back as TAV reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "climate/climate_dialogue.h"
#include "climate/climate_state.h"
#include "common/arith.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"
#include "tav/engine/climate_page.h"
#include "tests/support/step_reports.h"
#include "tests/unit/engine_run_fixture.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// Gives the test an empty working directory, because climate files are written and read by
// relative paths.
class ClimateReadBack : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("climate_read_back_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path old_, dir_;
};

ClimateState BuiltState(int kind, int start, int latitude) {
    ClimateState s;
    LoadItemLabels(s);
    ClimateBuild& b = s.build;
    b.kind = ClimateKindInfoOf(kind);
    b.startPeriod = start;
    // The reader takes all that follows the first colon of the site line, so this second colon
    // must survive.
    b.siteName = "Lake: North shore";
    b.storedName = std::string("LAKE") + b.kind->extension;
    SetLatitude(b, latitude);
    b.periodLabels = PeriodLabels(*b.kind, start);
    b.dayLengths = DayLengths(*b.kind, start, latitude);
    // Must follow the line above, which fills all twelve texts. It puts a value with two decimals
    // into column 5.
    b.dayLengths[4] = CorrectedDayLengthText(11.25f);
    // Item i + 1 spans 100(i + 1) down to 23 above the next lower hundred, so no two cells made
    // here are equal and a swapped item or period shows.
    for (int i = 0; i < kClimateItems; ++i)
        for (int j = 0; j < 12; ++j) b.grid[i][j] = static_cast<int16_t>((i + 1) * 100 - 7 * j);
    b.grid[3] = {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    b.grid[7][0] = -32768;
    b.grid[7][1] = 32767;
    return s;
}

TEST_F(ClimateReadBack, EveryKindReadsBackAsWritten) {
    // One first period for each kind; 11, 30, 35 and 50 make the columns run past the end of the
    // year.
    const int starts[] = {11, 1, 30, 35, 50, 1};
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        const ClimateState s = BuiltState(kind, starts[kind - 1], kind % 2 ? -43 : 60);
        const ClimateBuild& b = s.build;
        WriteClimateFile(s.build);

        // A new run for each kind, so that no value read earlier can hide a missing one.
        testing::EngineRun t;
        // The reader looks in the directory of the context's kind, so this comes before the
        // reading.
        SetClimateSlots(t.context, *b.kind, "");
        t.run.climateName = b.storedName;
        ReadClimateFile(t.e, t.run);

        EXPECT_EQ(t.e.climateSiteName, "  " + b.siteName);
        for (int p = 1; p <= 12; ++p) {
            // Headings have exactly five characters: "Nov" becomes "Nov  ".
            std::string heading = b.periodLabels[p - 1];
            heading.resize(5, ' ');
            EXPECT_EQ(t.context.periodHeadings[p - 1], heading);
            const auto& g = b.grid;
            EXPECT_EQ(t.e.rain[p], g[0][p - 1]);
            EXPECT_EQ(t.e.evap[p], g[1][p - 1]);
            EXPECT_EQ(t.e.irrig[p], g[2][p - 1]);
            EXPECT_EQ(t.e.fl[p], g[3][p - 1]);
            // Expected from the written text, not from the computed hours, whose further decimals
            // were cut.
            EXPECT_EQ(t.e.daylength[p], Keep(ReadNumber(b.dayLengths[p - 1])));
            EXPECT_EQ(t.e.solar[p], g[5][p - 1]);
            EXPECT_EQ(t.e.tmax[p], g[6][p - 1]);
            EXPECT_EQ(t.e.tmin[p], g[7][p - 1]);
            EXPECT_EQ(t.e.tlowest[p], g[8][p - 1]);
            EXPECT_EQ(t.e.windav[p], g[9][p - 1]);
            EXPECT_EQ(t.e.windex[p], g[10][p - 1]);
        }
        // Compares with the plain number, independently of the parsing used above.
        EXPECT_EQ(t.e.daylength[5], 11.25f);
    }
}

}  // namespace
}  // namespace tav
