/*
 * Checks the text of a climate file and its way to disk. A sample build is turned into text, split
 * at its line ends and compared by line number and column, because the reader finds values by
 * position. The period labels are also checked on their own, past the end of the year. The writing
 * test uses relative paths, so its fixture first moves into an empty scratch directory and
 * afterwards returns to the old one.
 */
#include "formats/climate_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "climate/climate_dialogue.h"
#include "climate/climate_state.h"
#include "common/files.h"
#include "formats/day_length.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Labels(int kind, int start) {
    const auto a = PeriodLabels(*ClimateKindInfoOf(kind), start);
    return std::vector<std::string>(a.begin(), a.end());
}

// Only the pair CR LF ends a line; a lone CR or LF stays in the text of its line and makes the
// comparison fail.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // After the loop, start is just behind the last line end, so it equals the size only if
    // nothing follows. EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

ClimateState SampleState(int kind, int start) {
    ClimateState s;
    LoadItemLabels(s);
    ClimateBuild& b = s.build;
    // Set first, because the extension, the period labels and the day lengths below are all
    // derived from the kind.
    b.kind = ClimateKindInfoOf(kind);
    b.startPeriod = start;
    b.siteName = "Hobart: Ellerslie Road";
    b.storedName = std::string("HOBART") + b.kind->extension;
    SetLatitude(b, -43);
    b.periodLabels = PeriodLabels(*b.kind, start);
    b.dayLengths = DayLengths(*b.kind, start, -43);
    for (int i = 0; i < kClimateItems; ++i)
        for (int j = 0; j < 12; ++j) b.grid[i][j] = static_cast<int16_t>((i + 1) * 10 - j);
    // The limits of a 16-bit value: the first has six characters and leaves no blank in its
    // column.
    b.grid[0][0] = -32768;
    b.grid[0][1] = 32767;
    b.identification.country = "Australia";
    b.identification.longitude = "147 E";
    b.identification.remarks[2] = "last";
    return s;
}

// A fresh empty working directory for the test, left again at the end.
class InScratchDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir_ = fs::temp_directory_path() /
               ("climate_file_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the directory before it is removed, so that the process does not stand in a
        // deleted one.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path old_, dir_;
};

TEST(ClimateFile, PeriodLabelsWrapRoundTheYear) {
    EXPECT_EQ(Labels(2, 1), (std::vector<std::string>{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    EXPECT_EQ(Labels(1, 11), (std::vector<std::string>{"Nov", "Dec", "Jan", "Feb", "Mar", "Apr",
                                                       "May", "Jun", "Jul", "Aug", "Sep", "Oct"}));
    // A year has 36 ten-day periods, so 1 follows 36; with weeks, below, 1 follows 52. Numbers
    // carry a leading blank, month names do not.
    EXPECT_EQ(Labels(3, 30), (std::vector<std::string>{" 30", " 31", " 32", " 33", " 34", " 35",
                                                       " 36", " 1", " 2", " 3", " 4", " 5"}));
    EXPECT_EQ(Labels(6, 50), (std::vector<std::string>{" 50", " 51", " 52", " 1", " 2", " 3", " 4",
                                                       " 5", " 6", " 7", " 8", " 9"}));
}

TEST(ClimateFile, LinesAndFieldsStandWhereTheReaderLooks) {
    const std::vector<std::string> lines = SplitCrLf(ClimateFileText(SampleState(5, 50).build));
    // 26 lines come before the items, then each of the 11 items takes three: blank, label and
    // values, 26 + 33 = 59. ASSERT stops here, since the indexes below rely on this count.
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines[0], "***CLIMATE FILE*** - HOBART.CWL  -  (WEEKS - ACTUAL)");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " 1. CLIMATE site:  Hobart: Ellerslie Road");
    EXPECT_EQ(lines[3], " 2. Country:  Australia");
    EXPECT_EQ(lines[4], " 3. Latitude (deg.N/S):   43 S");
    EXPECT_EQ(lines[5], " 4. Longitude (deg.E/W):  147 E");
    EXPECT_EQ(lines[16], "15. Remarks:  last");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[22], "*** DATA");
    EXPECT_EQ(lines[23], std::string(29, ' ') + "WEEKS - ACTUAL");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(
        lines[25],
        " 50    51    52    1     2     3     4     5     6     7     8     9      (period name "
        "or no.)");
    for (int i = 1; i <= kClimateItems; ++i) {
        // Item i has its label at index 26 + 3(i - 1) + 1 and its values one line later. The
        // number fills two characters, " 1" or "11", and stoi skips the blank.
        const std::string& label = lines[26 + 3 * (i - 1) + 1];
        EXPECT_EQ(lines[26 + 3 * (i - 1)], "");
        EXPECT_EQ(label.substr(0, 4), "CLIM");
        EXPECT_EQ(std::stoi(label.substr(4, 2)), i);
        EXPECT_EQ(label, ClimateItemLabel(i));
    }
    // CLIMATE's screens show the labels the file holds; a number that is no item has none.
    ClimateState shown;
    LoadItemLabels(shown);
    ASSERT_EQ(shown.itemLabels.size(), static_cast<std::size_t>(kClimateItems));
    EXPECT_EQ(shown.itemLabels[0], "CLIM 1. Rainfall (mm)");
    EXPECT_EQ(shown.itemLabels[10], "CLIM11. Wind - extreme (km/hr)");
    EXPECT_STREQ(ClimateItemLabel(0), "");
    EXPECT_STREQ(ClimateItemLabel(kClimateItems + 1), "");
    // -32768 fills its whole field; the next value still starts 6 columns on.
    EXPECT_EQ(lines[28], "-32768 32767 8     7     6     5     4     3     2     1     0    -1");
    // Item 5, at index 26 + 12 + 2 = 40, shows the day length texts and not the sample grid's row.
    EXPECT_EQ(lines[40], " 16.5  16.5  16.5  16.3  16.2  15.9  15.7  15.4  15.0  14.7  14.3  14.0");
    // Item 11 runs from 110 down to 110 - 11 = 99.
    EXPECT_EQ(lines[58], " 110   109   108   107   106   105   104   103   102   101   100   99");
}

TEST_F(InScratchDirectory, WritesTheFileInItsKindDirectoryInOneStep) {
    const ClimateState s = SampleState(4, 35);
    // The scratch directory starts empty, so the write has to create the whole path of
    // directories.
    WriteClimateFile(s.build);
    const std::string path = "CLIMATES/TENDAYS/AVERAGE/HOBART.CTV";
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(ReadAllLines(path), SplitCrLf(ClimateFileText(s.build)));
    // Only the file itself is left in the new directory.
    int entries = 0;
    // Counting the entries shows up any helper file that the write leaves beside the result.
    for (const auto& e : fs::directory_iterator("CLIMATES/TENDAYS/AVERAGE")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace tav
