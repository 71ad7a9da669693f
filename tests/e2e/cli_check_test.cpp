// `tav check`: the sample directory is clean; a directory with one planted fault of each kind has
// each found at its file and line, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::TextLines;

// Plants known faults in a scratch copy of the sample directory, runs `tav check` on it and
// compares the printed lines with a table of file, line and words. The helpers read a file, change
// or append one line and write it back with CR LF line ends. In the fault test the edits all come
// before the one run, so each must leave valid the line numbers used by later edits and by the
// table. The exit status separates the outcomes: 0 for no faults, 1 for faults found, 2 for a
// directory that cannot be checked.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// Replaces line `n` (from 1) of a file of the scratch directory; an empty optional removes it.
void EditLine(const Scratch& s, const std::string& rel, std::size_t n,
              const std::optional<std::string>& text) {
    std::vector<std::string> lines = TextLines(s.Read(rel));
    // A fatal assertion returns from this helper only: the calling test is marked failed but goes
    // on with the file unedited. `n` must be at least 1, as the index used below is n - 1.
    ASSERT_LE(n, lines.size()) << rel;
    if (text)
        lines[n - 1] = *text;
    else
        lines.erase(lines.begin() + static_cast<long>(n - 1));
    s.Write(rel, JoinLines(lines));
}

void AppendLine(const Scratch& s, const std::string& rel, const std::string& text) {
    // The text goes straight after the file's last byte, so it becomes a line of its own only when
    // the file already ends with a line break.
    s.Write(rel, s.Read(rel) + text + "\r\n");
}

TEST(TavCheck, TheSampleDirectoryIsClean) {
    Scratch s;
    const Result r = s.Execute("tav", "", {"check"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // A directory given by name reads the same.
    const Result named = s.Execute("tav", "", {"check", s.Dir()});
    EXPECT_EQ(named.status, 0) << named.out;
}

TEST(TavCheck, FindsEachPlantedFaultAtItsFileAndLine) {
    Scratch s;
    const std::string general = "PLANTS/GENERAL/";
    const std::string average = "CLIMATES/MONTHS/AVERAGE/";

    // Catalogues and data files.
    AppendLine(s, general + "PGENERAL.NAM", "GHOST.PLT       A file that is not there");
    // A copy of a listed plant file, so the missing catalogue entry is its only fault.
    s.Write(general + "EXTRA.PLT", s.Read(general + "SOYBEAN.PLT"));
    // Plant files: the reader's refusal, then the relationship tables.
    EditLine(s, general + "LETTUCE.PLT", 8, std::nullopt);  // the "***" line
    // Counted after the removal, because a file without its "***" line is reported at its last
    // line.
    const std::size_t lettuceLines = TextLines(s.Read(general + "LETTUCE.PLT")).size();
    // The POTATO edits replace lines and remove none, so 31, 34, 40 and 45 stay the numbers the
    // table expects.
    EditLine(s, general + "POTATO.PLT", 31,
             "       0      80       0       0       0       0       0       0       0       0");
    EditLine(s, general + "POTATO.PLT", 34, "       4       6       8      12");
    EditLine(s, general + "POTATO.PLT", 40,
             "       4     4.5       5     5.5     6.5     7.5       8     8.5       9     999");
    // The third breakpoint, 10, is below the second, 16.
    EditLine(s, general + "POTATO.PLT", 45, "       3      16      10      16     999");
    // Soil files.
    std::vector<std::string> nosite = {"SOIL FILE  NOSITE.SOL"};
    for (int i = 0; i < 10; ++i) nosite.push_back("    A description line without the site.");
    nosite.push_back("*** Data lines follow");
    nosite.push_back("     4. Soil depth (cm)                                 :    100");
    s.Write("SOILS/NOSITE.SOL", JoinLines(nosite));
    // Listed in the catalogue, so the file is not also reported as unlisted.
    AppendLine(s, "SOILS/SOILS.NAM", "NOSITE.SOL      A soil without its site line");
    EditLine(s, "SOILS/DEEPLOAM.SOL", 11, std::nullopt);  // item 4, the depth
    // Climate files.
    EditLine(s, average + "OXFORD.CMV", 35, std::nullopt);  // the values of item 3
    EditLine(s, average + "OXFORD.CMV", 34, std::nullopt);  // its CLIM line
    // Eleven values, so period 12 is the one without a value.
    EditLine(s, average + "DESMOINE.CMV", 47,
             "-1     2     9     17    23    28    30    29    25    18    9");
    // All twelve values are there, so only the size of the first one is at fault.
    EditLine(s, average + "KUALALUM.CMV", 53,
             " 40000 21    22    22    22    22    21    22    22    22    22    21");
    s.Write(average + "OXFORD2.CML", s.Read("CLIMATES/MONTHS/ACTUAL/OXFORD.CML"));
    AppendLine(s, average + "MVCLIMES.NAM", "OXFORD2.CML     Oxford, in the wrong folder");
    EditLine(s, average + "NIAMEY.CMV", 23, "DATA");
    const std::size_t niameyLines = TextLines(s.Read(average + "NIAMEY.CMV")).size();

    const Result r = s.Execute("tav", "", {"check"});
    EXPECT_EQ(r.status, 1) << r.err;
    const std::vector<std::string> found = TextLines(r.out);
    const struct {
        std::string place;  // "FILE:LINE: " or "FILE: "
        std::string words;
    } expected[] = {
        {average + "DESMOINE.CMV:47: ", "item 7 has no value for period 12"},
        {average + "KUALALUM.CMV:53: ", "item 9, period 1: 40000 does not fit"},
        {average + "NIAMEY.CMV:" + std::to_string(niameyLines) + ": ", "\"***\""},
        {average + "OXFORD.CMV: ", "no item 3"},
        {average + "OXFORD2.CML: ", "a .CML file in the folder of .CMV files"},
        {general + "EXTRA.PLT: ", "no catalogue lists it"},
        {general + "LETTUCE.PLT:" + std::to_string(lettuceLines) + ": ", "no \"***\" line"},
        {general + "PGENERAL.NAM:8: ", "lists GHOST.PLT, which is not in PLANTS/GENERAL/"},
        {general + "POTATO.PLT:31: ", "NLD"},
        {general + "POTATO.PLT:34: ", "relationship 5: rating 4 is 12"},
        {general + "POTATO.PLT:40: ", "relationship 6: 999 ends the breakpoints at entry 10"},
        {general + "POTATO.PLT:45: ", "relationship 7: breakpoint 3 (10) is below breakpoint 2"},
        {"SOILS/DEEPLOAM.SOL:6: ", "no depth"},
        {"SOILS/NOSITE.SOL:1: ", "no site line"},
    };
    for (const auto& e : expected) {
        const bool there = std::any_of(found.begin(), found.end(), [&](const std::string& line) {
            return line.rfind(e.place, 0) == 0 && line.find(e.words) != std::string::npos;
        });
        EXPECT_TRUE(there) << "expected " << e.place << e.words << "\n in:\n" << r.out;
    }
    // The places all differ, so each entry needs a line of its own; equal counts then mean that
    // nothing else was reported.
    EXPECT_EQ(found.size(), std::size(expected)) << r.out;
}

TEST(TavCheck, ADirectoryThatIsNotThereIsAUsageError) {
    Scratch s;
    const Result r = s.Execute("tav", "", {"check", "NOWHERE"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("NOWHERE"), std::string::npos);
}

// A folder without PLANTS/, SOILS/ or CLIMATES/ is a mistyped DIR, not a clean one; a folder
// with only one of them is still checked.
TEST(TavCheck, AFolderThatIsNoWorkingDirectoryIsAUsageError) {
    Scratch s;
    s.Write("NOTES/readme.txt", "not a working directory\n");
    const Result notes = s.Execute("tav", "", {"check", "NOTES"});
    EXPECT_EQ(notes.status, 2);
    EXPECT_EQ(notes.out, "");
    EXPECT_NE(notes.err.find("NOTES: not a working directory (no PLANTS/, SOILS/ or CLIMATES/"),
              std::string::npos)
        << notes.err;
    // An empty catalogue is enough: the SOILS folder makes this a working directory, and there is
    // nothing in it to report.
    s.Write("SOILSONLY/SOILS/SOILS.NAM", "");
    const Result soils = s.Execute("tav", "", {"check", "SOILSONLY"});
    EXPECT_EQ(soils.status, 0) << soils.err << soils.out;
}

}  // namespace
}  // namespace tav::e2e
