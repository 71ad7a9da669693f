// Checks of the bundled sample working directory: every catalogue line names a file that is there,
// and every plant, soil and climate file has the layout its reader relies on, with values that the
// engine can use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {
namespace {

// The macro has to come from the build as a string literal. The closing slash matters because
// relative paths are added to it by plain concatenation.
const std::string kSample = std::string(TAV_SOURCE_DIR) + "/sample/";

struct CatalogueEntry {
    std::string name;
    std::string description;
};

// One row per catalogue for the checks to loop over. An empty extension and a false sorted flag
// switch the matching check off for that catalogue.
struct CatalogueInfo {
    std::string path;       // relative to the sample directory
    std::string directory;  // of its data files
    std::string extension;  // the data files' extension, "" when any
    bool sorted;            // kept in ascending order
};

// Three fixed catalogues come first, then one for each climate kind 1 to 6. The pointer for a kind
// is used without a test for null, so the loop may only run over kinds that the climate table
// knows.
std::vector<CatalogueInfo> AllCatalogues() {
    std::vector<CatalogueInfo> list = {
        {kGeneralPlantCatalogue, kGeneralPlantDirectory, "", false},
        {kPhasicPlantCatalogue, kPhasicPlantDirectory, "", false},
        {kSoilCatalogue, kSoilDirectory, "", false},
    };
    for (int kind = 1; kind <= 6; ++kind) {
        const ClimateKindInfo& k = *ClimateKindInfoOf(kind);
        list.push_back({ClimateCataloguePath(k), ClimateDirectory(k), k.extension, true});
    }
    return list;
}

// The name is read from columns 1 to 12 without its trailing blanks, the description from column
// 17 to the end of the line. Columns 13 to 16 are passed over here; the catalogue test checks that
// they are blank.
std::vector<CatalogueEntry> ReadCatalogue(const std::string& relPath) {
    std::vector<CatalogueEntry> entries;
    for (const std::string& line : ReadAllLines(kSample + relPath)) {
        entries.push_back({TrimRight(MidText(line, 1, 12)), MidText(line, 17)});
    }
    return entries;
}

// Field j (1-based) of `width` characters, read as a number.
double FieldValue(const std::string& line, int j, int width) {
    // Columns count from 1: field 3 of width 8 starts at 8 * 2 + 1 = 17 and takes columns 17 to
    // 24.
    return ReadNumber(MidText(line, static_cast<std::size_t>(width * (j - 1) + 1), width));
}

// The index of the dot equals the length of the part before it, so 1 to 8 characters may precede
// the dot and 1 to 3 follow it. CLAYLOAM.SOL, with 8 and 3, is the longest form and exactly fills
// the 12 columns of a catalogue name.
bool IsPlainDataName(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8) return false;
    if (name.size() - dot - 1 < 1 || name.size() - dot - 1 > 3) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c == '.' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Binary mode keeps each CR and LF as stored, which the line end check depends on; text mode could
// turn CR LF into LF on Windows.
std::string RawContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line ends with CR LF, the last one included.
bool HasCrLfLineEnds(const std::string& content) {
    // The length test comes first because size() - 2 would wrap round on shorter content. An empty
    // file therefore fails.
    if (content.size() < 2 || content.substr(content.size() - 2) != "\r\n") return false;
    // Both directions are tested: an LF without a CR before it and a CR without an LF after it
    // each fail. The index tests guard the first and last byte.
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n' && (i == 0 || content[i - 1] != '\r')) return false;
        if (content[i] == '\r' && (i + 1 >= content.size() || content[i + 1] != '\n')) return false;
    }
    return true;
}

// The check runs both ways. Each catalogue line must lead to an existing file, and the names
// gathered on the way are then compared with what the directory holds, so a data file added
// without a catalogue line fails too.
TEST(SampleCatalogues, EveryLineNamesAFileOfItsDirectoryAndEveryFileIsListed) {
    for (const CatalogueInfo& cat : AllCatalogues()) {
        SCOPED_TRACE(cat.path);
        ASSERT_TRUE(FileExists(kSample + cat.path));
        EXPECT_TRUE(HasCrLfLineEnds(RawContent(kSample + cat.path)));
        const std::vector<std::string> lines = ReadAllLines(kSample + cat.path);
        ASSERT_FALSE(lines.empty());
        std::set<std::string> listed;
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            const std::string name = TrimRight(MidText(line, 1, 12));
            EXPECT_TRUE(IsPlainDataName(name));
            EXPECT_EQ(MidText(line, 13, 4), "    ");
            EXPECT_NE(MidText(line, 17, 1), " ");
            // An empty description also differs from a single blank and would pass the line above,
            // so it needs a check of its own.
            EXPECT_FALSE(MidText(line, 17).empty());
            if (!cat.extension.empty()) {
                EXPECT_EQ(name.substr(name.find('.')), cat.extension);
            }
            EXPECT_TRUE(FileExists(kSample + cat.directory + name));
            // insert reports false in second when the name is already in the set, which exposes a
            // duplicate line.
            EXPECT_TRUE(listed.insert(name).second) << "listed twice";
        }
        if (cat.sorted) {
            // Whole lines are compared, and as the name stands first it decides the order before
            // the description does.
            EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
        }
        const std::string catalogueFile = std::filesystem::path(cat.path).filename().string();
        for (const auto& entry : std::filesystem::directory_iterator(kSample + cat.directory)) {
            if (!entry.is_regular_file()) continue;
            const std::string file = entry.path().filename().string();
            // A catalogue may lie in the same directory as its data files and does not list
            // itself.
            if (file == catalogueFile) continue;
            EXPECT_TRUE(listed.count(file)) << file << " is not in its catalogue";
        }
    }
}

// A plant file read as TAV reads it: identification up to the "***" line, then the blocks.
struct PlantFile {
    // The defaults describe a file in which nothing was found. lastBlockComplete starts true and
    // only turns false when a block is cut short, so a file without blocks shows up through the
    // block count instead.
    bool hasEndOfIdentification = false;
    bool hasContinuationLine = false;
    int blocks = 0;
    bool lastBlockComplete = true;
    // Row and column 0 stay unused. Columns 1 to 10 hold the breakpoints, 11 to 20 their ratings
    // and 21 to 30 the other parameters, so the rating of breakpoint k is at 10 + k.
    std::array<std::array<double, 31>, 26> t{};  // T(f, r), f and r from 1
};

PlantFile ReadPlant(const std::string& path) {
    PlantFile p;
    const std::vector<std::string> lines = ReadAllLines(path);
    // The search starts at the second line, so asterisks that open the first line do not count as
    // the end of the identification.
    std::size_t i = 1;
    for (; i < lines.size(); ++i) {
        if (lines[i].compare(0, 3, "***") == 0) {
            p.hasEndOfIdentification = true;
            break;
        }
        // A continuation line: three blanks first, text within the first 12 characters.
        const std::size_t text = lines[i].find_first_not_of(' ');
        if (lines[i].compare(0, 3, "   ") == 0 && text != std::string::npos && text < 12) {
            p.hasContinuationLine = true;
        }
    }
    // The index carries on from the "***" line. If that line was never found, i already equals the
    // line count and no block is read.
    for (++i; i < lines.size(); ++i) {
        if (lines[i].compare(0, 4, "Reln") != 0) continue;
        ++p.blocks;
        // A block is its "Reln" line and three lines of values, so all three must exist before any
        // is read.
        if (i + 3 >= lines.size()) {
            p.lastBlockComplete = false;
            break;
        }
        // Further blocks are still counted, but the table has rows only up to 25. Ratings stand in
        // the file before their breakpoints, which is why line i + 1 goes to columns 11 to 20 and
        // line i + 2 to columns 1 to 10.
        if (p.blocks <= 25) {
            for (int j = 1; j <= 10; ++j) {
                p.t[p.blocks][10 + j] = FieldValue(lines[i + 1], j, 8);
                p.t[p.blocks][j] = FieldValue(lines[i + 2], j, 8);
                p.t[p.blocks][20 + j] = FieldValue(lines[i + 3], j, 8);
            }
        }
        // Together with the loop's own increment this moves on to the line after the block.
        i += 3;
    }
    return p;
}

std::vector<std::string> PlantPaths(bool phasic) {
    std::vector<std::string> paths;
    const std::string dir = phasic ? kPhasicPlantDirectory : kGeneralPlantDirectory;
    for (const CatalogueEntry& e :
         ReadCatalogue(phasic ? kPhasicPlantCatalogue : kGeneralPlantCatalogue)) {
        paths.push_back(kSample + dir + e.name);
    }
    return paths;
}

// Position (1 to 8) of the 999 end mark among the first eight breakpoints, 0 when there is none.
int EndMark(const PlantFile& p, int f) {
    // A mark at position 4 means that three breakpoints are in use. Only positions 1 to 8 are
    // searched, so a mark in field 9 or 10 counts as none.
    for (int k = 1; k <= 8; ++k) {
        if (p.t[f][k] == 999) return k;
    }
    return 0;
}

void CheckPlant(const PlantFile& p, bool phasic) {
    EXPECT_TRUE(p.hasEndOfIdentification);
    EXPECT_TRUE(p.hasContinuationLine) << "no line for the report modes other than FULL";
    EXPECT_EQ(p.blocks, 24);
    EXPECT_TRUE(p.lastBlockComplete);
    // Rows that were never read hold zeros and would bury the real cause under further failures.
    if (p.blocks < 24) return;

    for (int f = 1; f <= 24; ++f) {
        SCOPED_TRACE("relationship " + std::to_string(f));
        // Texture lists one breakpoint per class 1 to 8 and needs no end mark.
        const bool allTextureClasses = f == 11 && EndMark(p, f) == 0;
        // Without an end mark the eight breakpoints of relationship 11 must be the class numbers
        // themselves, in order.
        if (allTextureClasses) {
            for (int k = 1; k <= 8; ++k) EXPECT_EQ(p.t[f][k], k);
        }
        // A mark at position 5 gives last = 4. No mark gives -1 and a mark at position 1 gives 0,
        // and both stop at the assertion below. That leaves only this function, so the calling
        // test goes on to its next file.
        const int last = allTextureClasses ? 8 : EndMark(p, f) - 1;
        ASSERT_GE(last, 1) << "no 999 end mark within the first eight breakpoints";
        // Strictly ascending: two equal breakpoints fail as well.
        for (int k = 1; k < last; ++k) EXPECT_LT(p.t[f][k], p.t[f][k + 1]);
        if (f != 18 && f != 24) {  // 18 and 24 are rated on a fixed line
            for (int k = 1; k <= last; ++k) {
                EXPECT_GE(p.t[f][10 + k], 0);
                EXPECT_LE(p.t[f][10 + k], 9);
            }
        }
        // Column 29 is the ninth field of the block's third line and serves as a 0 or 1 switch in
        // each relationship.
        const double dummy = p.t[f][29];
        EXPECT_TRUE(dummy == 0 || dummy == 1);
    }
    // The first rating of waterlogging and flooding is the no-limitation case.
    EXPECT_EQ(p.t[20][11], 9);
    EXPECT_EQ(p.t[21][11], 9);
    EXPECT_NE(p.t[21][2], 0);

    // Columns from 21 on come from the third line of a block, so p.t[4][22] is the second field of
    // that line in relationship 4.
    const double nld = p.t[4][21], rootingDepth = p.t[4][22], height = p.t[15][22];
    const double petcf = p.t[19][21], crdrdep = p.t[20][21];
    const double optdu = p.t[18][21], sumdu = p.t[18][23], qf = p.t[23][27];
    EXPECT_GT(nld, 0);
    EXPECT_GT(rootingDepth, 0);
    EXPECT_GT(height, 0);
    EXPECT_GT(petcf, 0);
    EXPECT_GT(crdrdep, 0);
    EXPECT_GE(optdu, 0);
    EXPECT_LE(optdu, 70);
    EXPECT_GT(sumdu, 0);
    const double heatSwitch = p.t[17][22];
    EXPECT_TRUE(heatSwitch == 0 || heatSwitch == 1);
    EXPECT_LT(p.t[18][1], p.t[18][2]);  // TA < TB <= TC < TD
    EXPECT_LE(p.t[18][2], p.t[18][3]);
    EXPECT_LT(p.t[18][3], p.t[18][4]);
    // Quality factors that a pass exists for: none, a soil factor, or a rated climate factor.
    EXPECT_TRUE(qf >= 0 && qf <= 22 && qf == static_cast<int>(qf));
    if (phasic) {
        // A phase needs its own season (a perennial phase writes a short phase record), and a
        // SUMDU below 1000 reads back whole from the phase file's four-character field.
        EXPECT_NE(sumdu, 9999);
        EXPECT_LT(sumdu, 1000);
    }
}

TEST(SamplePlants, GeneralPlantFilesReadAsTwentyFourUsableRelationships) {
    const std::vector<std::string> paths = PlantPaths(false);
    ASSERT_GE(paths.size(), 5u);
    int perennials = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(HasCrLfLineEnds(RawContent(path)));
        const PlantFile p = ReadPlant(path);
        CheckPlant(p, false);
        // A SUMDU of 9999 marks a perennial. The general set must keep at least one, while the
        // phasic check refuses that value.
        if (p.t[18][23] == 9999) ++perennials;
    }
    EXPECT_GE(perennials, 1);
}

TEST(SamplePlants, PhasicSetHasThreePhasesThatFitThePhaseFile) {
    const std::vector<std::string> paths = PlantPaths(true);
    ASSERT_GE(paths.size(), 3u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(HasCrLfLineEnds(RawContent(path)));
        CheckPlant(ReadPlant(path), true);
    }
}

// A soil file read as TAV reads it.
struct SoilFile {
    bool hasSiteLine = false;
    std::string siteName;
    bool hasDataMarker = false;
    // Indexed by the item number, 0 to 50. A missing item reads as 0 here, just like one written
    // as 0, so the set below records which items were really present.
    std::array<double, 51> s{};
    std::set<int> items;
};

// Three searches share one index: the site line within the first ten lines, the data marker within
// the twenty lines after it, then the item lines. Without a site line the result keeps its
// defaults from there on.
SoilFile ReadSoil(const std::string& path) {
    SoilFile soil;
    const std::vector<std::string> lines = ReadAllLines(path);
    std::size_t i = 0;
    for (; i < lines.size() && i < 10; ++i) {
        if (lines[i].compare(0, 3, " 1.") == 0) {
            soil.hasSiteLine = true;
            soil.siteName = MidText(lines[i], 15);
            break;
        }
    }
    if (!soil.hasSiteLine) return soil;
    const std::size_t site = i;
    for (++i; i < lines.size() && i <= site + 20; ++i) {
        if (lines[i].compare(0, 3, "***") == 0) {
            soil.hasDataMarker = true;
            break;
        }
    }
    for (++i; i < lines.size(); ++i) {
        if (lines[i].find(':') == std::string::npos) continue;
        const int item = static_cast<int>(ReadNumber(MidText(lines[i], 5, 2)));
        // Keeps the index inside the 51 places of s. When an item appears twice, the later line
        // replaces the earlier value.
        if (item < 0 || item > 50) continue;
        soil.items.insert(item);
        soil.s[item] = ReadNumber(MidText(lines[i], 60, 5));
    }
    return soil;
}

// The texture LR of a class as the soil step finds it; -1 for a class with no rating.
int TextureLr(const PlantFile& p, double textureClass) {
    // LR is 9 minus the rounded rating, so a rating of 7 gives 2. The breakpoints must be
    // ascending, as CheckPlant demands.
    for (int k = 1; k <= 8; ++k) {
        // A class beyond the last breakpoint takes the last rating: with the mark at k = 4 that is
        // column 13, the rating of breakpoint 3.
        if (p.t[11][k] == 999) return 9 - static_cast<int>(std::nearbyint(p.t[11][k + 9]));
        if (textureClass == p.t[11][k])
            return 9 - static_cast<int>(std::nearbyint(p.t[11][k + 10]));
        // With ascending breakpoints no later one can match. Class 3 between breakpoints 2 and 4
        // ends here with -1.
        if (textureClass < p.t[11][k]) return -1;
    }
    return -1;
}

TEST(SampleSoils, EverySoilHasItsSiteLineDataAndUsableValues) {
    const std::vector<CatalogueEntry> soils = ReadCatalogue(kSoilCatalogue);
    ASSERT_GE(soils.size(), 7u);
    std::vector<PlantFile> plants;
    // Soils are checked against the plants of both sets, so a new plant file can make an existing
    // soil fail.
    for (bool phasic : {false, true}) {
        for (const std::string& path : PlantPaths(phasic)) plants.push_back(ReadPlant(path));
    }
    int noHorizons = 0, tooHard = 0;
    for (const CatalogueEntry& e : soils) {
        SCOPED_TRACE(e.name);
        const std::string path = kSample + kSoilDirectory + e.name;
        EXPECT_TRUE(HasCrLfLineEnds(RawContent(path)));
        const SoilFile soil = ReadSoil(path);
        ASSERT_TRUE(soil.hasSiteLine);
        EXPECT_NE(soil.siteName.find_first_not_of(' '), std::string::npos);
        EXPECT_TRUE(soil.hasDataMarker);
        for (int item : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41}) {
            EXPECT_TRUE(soil.items.count(item)) << "item " << item;
        }
        const auto& s = soil.s;
        EXPECT_TRUE(s[1] >= 1 && s[1] <= 6);
        EXPECT_TRUE(s[10] >= 0 && s[10] < 60);
        for (int item : {34, 35}) EXPECT_TRUE(s[item] >= 0 && s[item] <= 8);
        // With neither horizon present the remaining checks have no meaning. Such a soil is only
        // counted, and the total is checked after the loop.
        if (s[31] <= 0 && s[32] <= 0) {
            ++noHorizons;
            continue;
        }
        // A soil with horizons must give the water balance rooted soil that holds water.
        EXPECT_GT(s[4], 0);
        // One product may be zero as long as the other horizon contributes.
        EXPECT_GT(s[31] * s[37] + s[32] * s[38], 0);
        // An LR of 8 or more means a rounded rating of 1 or less. A class with no rating gives -1
        // and does not count as too hard.
        const bool hardForAll = std::all_of(plants.begin(), plants.end(), [&](const PlantFile& p) {
            return TextureLr(p, s[34]) >= 8;
        });
        if (hardForAll) ++tooHard;
        for (const PlantFile& p : plants) {
            if (s[31] > 0) {
                EXPECT_GE(TextureLr(p, s[34]), 0) << "texture A has no rating";
            }
            if (s[32] > 0) {
                EXPECT_GE(TextureLr(p, s[35]), 0) << "texture B has no rating";
            }
        }
    }
    // Both totals are exact: the sample must keep one soil of each sort, and adding a second
    // breaks the test.
    EXPECT_EQ(noHorizons, 1);  // the soil that stops a run for want of horizons
    EXPECT_EQ(tooHard, 1);     // the soil whose horizon A stops every sample plant
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Compared with whole lines of the file. Items 10 and 11 drop the blank after CLIM, which keeps
// the number in columns 5 and 6 for each item.
const char* const kItemLabels[11] = {
    "CLIM 1. Rainfall (mm)",
    "CLIM 2. Evaporation (mm)",
    "CLIM 3. Irrigation (mm)",
    "CLIM 4. Flooding - warning value (1,0)",
    "CLIM 5. Daylength - average daily (hrs)",
    "CLIM 6. Solar radiation - average daily (MJ/m^2/day)",
    "CLIM 7. Temp. - mean of the daily MAX's (deg. C)",
    "CLIM 8. Temp. - mean of the daily MIN's (deg. C)",
    "CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2",
    "CLIM10. Wind - average (km/hr)",
    "CLIM11. Wind - extreme (km/hr)",
};

void CheckClimateFile(const ClimateKindInfo& k, const CatalogueEntry& entry) {
    const std::string path = kSample + ClimateDirectory(k) + entry.name;
    EXPECT_TRUE(HasCrLfLineEnds(RawContent(path)));
    const std::vector<std::string> lines = ReadAllLines(path);
    // 26 lines of heading and labels plus 11 items of 3 lines make 59. The fixed indexes below
    // rely on this assertion.
    ASSERT_EQ(lines.size(), 59u);
    const std::string words = std::string(k.periodDirectory) + " - " + k.dataKind;
    EXPECT_EQ(lines[0], "***CLIMATE FILE*** - " + entry.name + "  -  (" + words + ")");
    EXPECT_EQ(lines[1], "");
    // Ties the file to its catalogue line: the site name must equal the description there.
    EXPECT_EQ(lines[2], " 1. CLIMATE site:  " + entry.description);
    EXPECT_EQ(MidText(lines[2], 5, 12), "CLIMATE site");
    EXPECT_EQ(lines[17], "");
    // The first line after line 1 that begins with "***" is the data marker on line 23.
    for (std::size_t i = 1; i < 22; ++i) EXPECT_NE(lines[i].compare(0, 3, "***"), 0) << i + 1;
    EXPECT_EQ(lines[22], "*** DATA");
    EXPECT_EQ(lines[23], std::string(29, ' ') + words);

    // Period labels: twelve consecutive months (January first for monthly averages) or period
    // numbers, each at column 6j - 5.
    const std::string& labels = lines[25];
    // A month name gives its position from 1, and a name that is not found gives 13. Other period
    // lengths have a number in the first label.
    const int first = k.daysPerPeriod == 30
                          ? static_cast<int>(std::find_if(std::begin(kMonths), std::end(kMonths),
                                                          [&](const char* m) {
                                                              return MidText(labels, 1, 3) == m;
                                                          }) -
                                             std::begin(kMonths)) +
                                1
                          : static_cast<int>(FieldValue(labels, 1, 6));
    // Besides checking the label, this ensures that periodsPerYear is at least 1 before it is used
    // as a divisor.
    ASSERT_TRUE(first >= 1 && first <= k.periodsPerYear);
    if (k.kind == 2) {
        EXPECT_EQ(first, 1);
    }
    for (int j = 1; j <= 12; ++j) {
        // The periods wrap at the end of the year: with first = 11 and 12 periods, j = 3 gives 12
        // % 12 + 1 = 1, January.
        const int period = (first + j - 2) % k.periodsPerYear + 1;
        const std::string expected =
            k.daysPerPeriod == 30 ? std::string(kMonths[period - 1]) : IntText(period);
        EXPECT_EQ(TrimRight(MidText(labels, 6 * j - 5, 6)), expected) << "label " << j;
        if (j == 12) {  // the note follows the last label at once
            // The twelfth label starts at column 67, so after a month name of three letters the
            // note starts at column 70.
            EXPECT_EQ(MidText(labels, 67 + expected.size()), "      (period name or no.)");
        }
    }

    std::array<std::array<double, 13>, 12> v{};  // v[item][period]
    for (int item = 1; item <= 11; ++item) {
        SCOPED_TRACE(kItemLabels[item - 1]);
        // Each item takes a blank line, a label and a line of values. Item 1 starts at index 26
        // and item 11 at 56, which puts its values on the last line, index 58.
        const std::size_t at = 26 + 3 * static_cast<std::size_t>(item - 1);
        EXPECT_EQ(lines[at], "");
        EXPECT_EQ(lines[at + 1], kItemLabels[item - 1]);
        EXPECT_EQ(ReadNumber(MidText(lines[at + 1], 5, 2)), item);
        const std::string& values = lines[at + 2];
        // Twelve values of six columns fill at most 72.
        EXPECT_LE(values.size(), 72u);
        for (int j = 1; j <= 12; ++j) {
            const std::string text = TrimRight(MidText(values, 6 * j - 5, 6));
            // Stops before text[0] is read from an empty field. The next check wants a blank or a
            // minus sign in front, so that neighbouring values stay apart.
            ASSERT_GE(text.size(), 2u) << "value " << j;
            EXPECT_TRUE(text[0] == ' ' || text[0] == '-') << "value " << j;
            v[item][j] = FieldValue(values, j, 6);
            // Daylength alone may have decimals; the other items must be whole numbers.
            if (item != 5) {
                EXPECT_EQ(v[item][j], static_cast<int>(v[item][j])) << "value " << j;
            } else {
                EXPECT_LE(text.size(), 5u);
            }
        }
    }
    // These rules compare items with each other, so they run only once all eleven lines have been
    // read.
    for (int j = 1; j <= 12; ++j) {
        SCOPED_TRACE("period " + std::to_string(j));
        // The temperatures, items 7 to 9, are left out because they may be negative.
        for (int item : {1, 2, 3, 6, 10, 11}) EXPECT_GE(v[item][j], 0) << "item " << item;
        EXPECT_TRUE(v[4][j] == 0 || v[4][j] == 1);
        EXPECT_TRUE(v[5][j] > 0 && v[5][j] < 24);
        EXPECT_LE(v[8][j], v[7][j]);  // TMIN <= TMAX
        EXPECT_LE(v[9][j], v[8][j]);  // TLOWEST <= TMIN
        EXPECT_LE(v[10][j], v[11][j]);
    }
}

TEST(SampleClimates, EveryFileOfEveryKindHasTheFiftyNineLineLayout) {
    for (int kind = 1; kind <= 6; ++kind) {
        const ClimateKindInfo& k = *ClimateKindInfoOf(kind);
        SCOPED_TRACE(k.catalogueFile);
        const std::vector<CatalogueEntry> entries = ReadCatalogue(ClimateCataloguePath(k));
        ASSERT_GE(entries.size(), 4u);
        for (const CatalogueEntry& e : entries) {
            SCOPED_TRACE(e.name);
            // An assertion that fails inside the helper ends only that call, so the remaining
            // files are still checked.
            CheckClimateFile(k, e);
        }
    }
}

}  // namespace
}  // namespace tav
