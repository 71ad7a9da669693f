#include "program/catalogue_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "formats/catalogue_file.h"

namespace tav {
namespace {

const char* kTavEnd = "      Enter no. (no more files ..., 999 = quit):   ";
const char* kPage = "      Enter no. (0 = next scroll, 999 = quit):   ";
const char* kPhaseEnd = "      Enter no. (0 = next screen, 999 = quit):   ";

std::string CatalogueLine(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.PLT", i);
    std::string line = name;
    line.resize(16, ' ');
    return line + "Description " + std::to_string(i);
}

std::string WriteCatalogue(int lines, const std::string& tag) {
    std::string path = ::testing::TempDir() + "chooser_" + tag + ".NAM";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 1; i <= lines; ++i) out << CatalogueLine(i) << "\r\n";
    return path;
}

struct Outcome {
    std::optional<std::string> chosen;
    std::vector<std::vector<std::string>> screens;  // snapshots, each as its rows
    bool ranOut = false;                            // the answers were not enough
};

Outcome Choose(int lines, ChooserFlavour flavour, std::vector<std::string> answers) {
    std::string path = WriteCatalogue(lines, std::to_string(lines));
    std::FILE* f = std::tmpfile();
    ScriptInput in(std::move(answers));
    Outcome o;
    {
        Console screen(in, f, false, SystemClock());
        screen.Print(" Now listing the PLANT files accessible:").EndLine();
        try {
            o.chosen = ChooseFromCatalogue(screen, path, flavour);
        } catch (const InputEnded&) {
            o.ranOut = true;
        }
        screen.Flush();
    }
    std::rewind(f);
    std::stringstream ss;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) ss.write(buf, static_cast<long>(n));
    std::fclose(f);
    std::string line;
    while (std::getline(ss, line)) {
        if (line == kScreenMarker)
            o.screens.emplace_back();
        else if (!o.screens.empty())
            o.screens.back().push_back(line);
    }
    std::filesystem::remove(path);
    return o;
}

// A listed line: six blanks and the number in free format, the description at column 12 (from
// the catalogue's column 16, so with its blank), the file name at column 60.
std::string Listed(int i) {
    std::string row = "      " + std::string(" ") + std::to_string(i) + " ";
    row.resize(11, ' ');
    row += " Description " + std::to_string(i);
    row.resize(59, ' ');
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.PLT", i);
    return row + name;
}

const ChooserFlavour kAll[] = {ChooserFlavour::Tav, ChooserFlavour::Phasetav,
                               ChooserFlavour::Multitav};

TEST(Chooser, EmptyCatalogueGivesTheEndOfListPromptAtOnce) {
    const char* ends[] = {kTavEnd, kPhaseEnd, kPage};
    for (int i = 0; i < 3; ++i) {
        Outcome o = Choose(0, kAll[i], {"1", "0"});
        EXPECT_FALSE(o.chosen);
        EXPECT_FALSE(o.ranOut);
        ASSERT_FALSE(o.screens.empty());
        // heading, empty line, two empty lines, the prompt; 1 asks again on the next row
        const auto& first = o.screens.front();
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(first[4], TrimRight(ends[i]));
    }
    EXPECT_FALSE(Choose(0, ChooserFlavour::Tav, {"999"}).chosen);
}

TEST(Chooser, ThreeLinesOnOnePage) {
    for (ChooserFlavour f : kAll) {
        Outcome o = Choose(3, f, {"4", "2.5", "-1", "2"});
        ASSERT_TRUE(o.chosen);
        EXPECT_EQ(*o.chosen, CatalogueLine(2));
        EXPECT_EQ(CatalogueFileName(*o.chosen), "F0002.PLT");
        const auto& first = o.screens.front();
        EXPECT_EQ(first[2], Listed(1));  // the first page starts on row 3
        EXPECT_EQ(first[4], Listed(3));
        EXPECT_FALSE(Choose(3, f, {"0"}).chosen);
        EXPECT_FALSE(Choose(3, f, {"999"}).chosen);
        EXPECT_EQ(*Choose(3, f, {"3"}).chosen, CatalogueLine(3));
    }
}

TEST(Chooser, TwentyLinesEndThePageExactly) {
    // TAV looks ahead: the end-of-list prompt follows line 20 at once.
    Outcome tav = Choose(20, ChooserFlavour::Tav, {"21", "20"});
    ASSERT_TRUE(tav.chosen);
    EXPECT_EQ(*tav.chosen, CatalogueLine(20));
    EXPECT_EQ(tav.screens.front().back(), TrimRight(kTavEnd));
    EXPECT_EQ(*Choose(20, ChooserFlavour::Tav, {"1"}).chosen, CatalogueLine(1));

    // The others show the page prompt; 0 gives an empty page where only 20 is accepted.
    for (ChooserFlavour f : {ChooserFlavour::Phasetav, ChooserFlavour::Multitav}) {
        Outcome o = Choose(20, f, {"0", "1", "19", "20"});
        ASSERT_TRUE(o.chosen);
        EXPECT_EQ(*o.chosen, CatalogueLine(20));
        EXPECT_EQ(o.screens.front().back(), TrimRight(kPage));
        // the empty page: two empty lines and the end-of-list prompt from row 1
        const auto& empty = o.screens[2];  // after the page and the page with the echoed 0
        ASSERT_EQ(empty.size(), 3u);
        EXPECT_EQ(empty[2], TrimRight(f == ChooserFlavour::Phasetav ? kPhaseEnd : kPage));
        EXPECT_FALSE(Choose(20, f, {"0", "0"}).chosen);
    }
}

TEST(Chooser, TwentyFiveLinesOnTwoPages) {
    for (ChooserFlavour f : kAll) {
        Outcome o = Choose(25, f, {"21", "0", "19", "26", "20"});
        ASSERT_TRUE(o.chosen) << static_cast<int>(f);
        EXPECT_EQ(*o.chosen, CatalogueLine(20));
        const auto& page1 = o.screens.front();
        EXPECT_EQ(page1[2], Listed(1));
        EXPECT_EQ(page1[21], Listed(20));
        EXPECT_EQ(page1.back(), TrimRight(kPage));
        // 21 was refused on page 1: an empty line and the page prompt again (the screen scrolls)
        const auto& again = o.screens[1];
        ASSERT_EQ(again.size(), 25u);
        EXPECT_EQ(again[22], std::string(kPage) + "21");
        EXPECT_EQ(again[23], "");
        EXPECT_EQ(again[24], TrimRight(kPage));
        // the second page starts on row 1 with no heading
        const auto& page2 = o.screens[4];  // waiting, refused 21, echoed 0, then page 2
        EXPECT_EQ(page2[0], Listed(21));
        EXPECT_EQ(page2[4], Listed(25));
        EXPECT_EQ(*Choose(25, f, {"0", "25"}).chosen, CatalogueLine(25));
        EXPECT_FALSE(Choose(25, f, {"999"}).chosen);
        EXPECT_FALSE(Choose(25, f, {"0", "999"}).chosen);
    }
}

TEST(Chooser, ShortLinesAndLargeNumbers) {
    std::string path = ::testing::TempDir() + "chooser_short.NAM";
    {
        std::ofstream out(path, std::ios::binary);
        out << "SHORT.PLT\r\n";  // 9 characters: no description
    }
    std::FILE* f = std::tmpfile();
    {
        ScriptInput in({"1"});
        Console screen(in, f, false, SystemClock());
        auto chosen = ChooseFromCatalogue(screen, path, ChooserFlavour::Tav);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(CatalogueNameField(*chosen), "SHORT.PLT");
        EXPECT_EQ(screen.RowText(2), "       1" + std::string(51, ' ') + "SHORT.PLT");
    }
    std::fclose(f);
    std::filesystem::remove(path);

    // From line 1000 on the number reaches column 13: the description goes to the next row.
    std::vector<std::string> answers(49, "0");
    answers.push_back("1000");
    Outcome o = Choose(1000, ChooserFlavour::Tav, answers);
    ASSERT_TRUE(o.chosen);
    EXPECT_EQ(*o.chosen, CatalogueLine(1000));
    const auto& last = o.screens.back();
    auto it = std::find(last.begin(), last.end(), "       1000");
    ASSERT_NE(it, last.end());
    EXPECT_EQ((it + 1)->substr(0, 23), "            Description");
}

TEST(Chooser, MissingCatalogueIsAnError) {
    std::FILE* f = std::tmpfile();
    {
        ScriptInput in({});
        Console screen(in, f, false, SystemClock());
        EXPECT_THROW(ChooseFromCatalogue(screen, "NO/SUCH.NAM", ChooserFlavour::Tav), FatalError);
    }
    std::fclose(f);
}

}  // namespace
}  // namespace tav
