// MULTITAV from its first screen to the hand-over, on the catalogues of tests/fixtures/multitav.
// After the hand-over the chain goes on into TAV, whose own run is not checked here: the script
// gives it no answers, so the exit status is TAV's (normally 3, end of input). Only MULTITAV's part
// of the transcript is compared, and the hand-over is seen in the context file it leaves.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const std::vector<std::string> kFixture = {"tests/fixtures/multitav"};
constexpr int kEndOfInput = 3;

// MULTITAV itself reported nothing and started the next program.
void ExpectHandedOn(const Result& r) {
    EXPECT_EQ(r.err.find("multitav:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot start"), std::string::npos) << r.err;
}

// The transcript up to and including the screen that announces the hand-over to TAV.
std::string MultitavPart(const std::string& out) {
    std::size_t at = out.find("Attaching TAV now.");
    if (at == std::string::npos) return out;
    std::size_t next = out.find("--- screen ---", at);
    return next == std::string::npos ? out : out.substr(0, next);
}

ChainContext HandedOver(const Scratch& s) {
    EXPECT_TRUE(s.Exists("CHAIN.CTX"));
    return ParseContext(s.Read("CHAIN.CTX"), "CHAIN.CTX");
}

std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        if (end == std::string::npos) break;
        result.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return result;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Multitav, FileOutputRoadHandsOverToTav) {
    Scratch s(kFixture);
    Result r = s.Execute("multitav", Lines({
                                         "1",       // full reporting
                                         "2",       // output to a file
                                         "batch1",  // its name
                                         "1",       // general plant files
                                         "2", "1",  // MAIZE.PLT, more
                                         "1", "0",  // BEANS.PLT, no more
                                         "1", "0",  // CLAYLOAM.SOL
                                         "2",       // monthly average climates
                                         "1", "1",  // HARARE.CMV, more
                                         "3", "0",  // NAIROBI.CMV
                                         "1",       // correct
                                     }));
    ExpectHandedOn(r);
    std::string part = MultitavPart(r.out);
    EXPECT_EQ(CompareGolden(part, "multitav/file_output_road.txt"), "");

    const std::string list =
        "MAIZE.PLT     CLAYLOAM.SOL  HARARE.CMV  \r\n"
        "MAIZE.PLT     CLAYLOAM.SOL  NAIROBI.CMV \r\n"
        "BEANS.PLT     CLAYLOAM.SOL  HARARE.CMV  \r\n"
        "BEANS.PLT     CLAYLOAM.SOL  NAIROBI.CMV \r\n";
    EXPECT_EQ(s.Read("MULTFILE.TMP"), list);
    // The batch output file holds the run list until TAV replaces it.
    EXPECT_EQ(s.Read("BATCH1.OUT"), list);

    ChainContext c = HandedOver(s);
    EXPECT_EQ(c.climateKind, 2);
    EXPECT_EQ(c.criticalPhase, 0);
    EXPECT_EQ(c.climateDataKind, "AVERAGE");
    EXPECT_EQ(c.outputToFile, "y");
    EXPECT_EQ(c.phaseReturn, 999);
    EXPECT_EQ(c.permanentOutputFile, "BATCH1.OUT");
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.periodDirectory, "MONTHS");
    EXPECT_EQ(c.periodLabel, " ");
    EXPECT_EQ(c.phaseCount, 0);
    EXPECT_EQ(c.reportMode, "FULL");
    EXPECT_EQ(c.reportFile, "");
    EXPECT_EQ(c.plantDirectory, "PLANTS/GENERAL/");
    EXPECT_EQ(c.daysPerPeriod, 30);
    EXPECT_FALSE(c.hasPeriodHeadings);
}

// Four plant files, three soil files and three climate files: 36 lines, all of them in the run
// list; two catalogue lines hold only a short name and the next names still start at columns 15
// and 29.
TEST(Multitav, LongRunListWithShortCatalogueLines) {
    Scratch s(kFixture);
    Result r = s.Execute("multitav", Lines({
                                         "3", "1", "1",  // last lines, printer
                                         "2", "1", "3", "1", "4", "1", "5", "0",  // 4 plants
                                         "1", "1", "3", "1", "2", "0",            // 3 soils
                                         "2", "1", "1", "2", "1", "3", "0",       // 3 climates
                                         "1",
                                     }));
    ExpectHandedOn(r);

    std::string text = s.Read("MULTFILE.TMP");
    EXPECT_EQ(CompareGolden(Readable(text), "multitav/long_run_list.txt"), "");
    std::vector<std::string> got = FileLines(text);
    ASSERT_EQ(got.size(), 36u);
    const std::vector<std::string> plants = {"MAIZE.PLT", "OATS.PLT", "SORGHUM.PLT", "WHEAT.PLT"};
    const std::vector<std::string> soils = {"CLAYLOAM.SOL", "SILT.SOL", "SANDY.SOL"};
    const std::vector<std::string> climates = {"HARARE.CMV", "KANO.CMV", "NAIROBI.CMV"};
    auto field = [](const std::string& line, std::size_t from) {
        std::string f = from < line.size() ? line.substr(from, 12) : "";
        return f.substr(0, f.find_last_not_of(' ') + 1);
    };
    for (std::size_t p = 0; p < 4; ++p)
        for (std::size_t so = 0; so < 3; ++so)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::string& line = got[(p * 3 + so) * 3 + c];
                EXPECT_LE(line.size(), 40u);
                EXPECT_EQ(field(line, 0), plants[p]) << line;
                EXPECT_EQ(field(line, 14), soils[so]) << line;
                EXPECT_EQ(field(line, 28), climates[c]) << line;
            }

    // The last screen before the question tells how many runs the batch makes.
    std::vector<std::vector<std::string>> sc = Screens(MultitavPart(r.out));
    ASSERT_GE(sc.size(), 2u);
    const std::vector<std::string>& confirm = sc[sc.size() - 2];
    ASSERT_GE(confirm.size(), 3u);
    EXPECT_EQ(confirm[confirm.size() - 3], "Runs in this batch: 36 (one for each line above)");
    EXPECT_EQ(confirm[confirm.size() - 4].substr(0, 10), "WHEAT.PLT ");

    ChainContext c = HandedOver(s);
    EXPECT_EQ(c.reportMode, "LASTLINES");
    EXPECT_EQ(c.outputToFile, " ");
    EXPECT_EQ(c.permanentOutputFile, "");
    EXPECT_FALSE(s.Exists(".OUT"));
}

// The lists hold more than 30 names: every pick is kept and makes its line.
TEST(Multitav, ListsAreNotCappedAtThirtyNames) {
    Scratch s(kFixture);
    std::vector<std::string> answers = {"1", "1", "1"};
    for (int i = 1; i <= 31; ++i) {
        answers.push_back(std::to_string((i - 1) % 5 + 1));  // the five plant files in turn
        answers.push_back(i < 31 ? "1" : "0");
    }
    for (const char* a : {"1", "0", "2", "2", "0", "1"}) answers.push_back(a);
    Result r = s.Execute("multitav", Lines(answers));
    ExpectHandedOn(r);
    std::vector<std::string> got = FileLines(s.Read("MULTFILE.TMP"));
    ASSERT_EQ(got.size(), 31u);
    EXPECT_EQ(got[0], "BEANS.PLT     CLAYLOAM.SOL  KANO.CMV    ");
    EXPECT_EQ(got[30], "BEANS.PLT     CLAYLOAM.SOL  KANO.CMV    ");
    EXPECT_EQ(got[27], "OATS.PLT      CLAYLOAM.SOL  KANO.CMV    ");
    // The counts have scrolled off the screen by the question; the total under the list has not.
    EXPECT_NE(r.out.find("Runs in this batch: 31 (one for each line above)"), std::string::npos);
}

// A quit in any chooser starts MULTITAV again from its title with the start values; option 4 then
// hands them to the main menu.
TEST(Multitav, QuitStartsAgainAndOptionFourGoesToTheMainMenu) {
    Scratch s(kFixture);
    Result r = s.Execute("multitav", Lines({
                                         "2",
                                         "2",
                                         "keep",  // prediction page, file KEEP.OUT
                                         "1",
                                         "1",
                                         "0",    // a plant file
                                         "999",  // quit at the soil listing
                                         "1",
                                         "1",
                                         "1",
                                         "1",
                                         "0",
                                         "1",
                                         "0",
                                         "2",
                                         "0",  // 0 at the end of the climate listing: quit
                                         "4",
                                     }));
    EXPECT_EQ(r.status, kEndOfInput) << r.err;
    EXPECT_EQ(CountOf(r.out, "This is MULTITAV for combinations"), 3 * 2);
    EXPECT_NE(r.out.find("TORVADEX"), std::string::npos);
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
    EXPECT_FALSE(s.Exists("KEEP.OUT"));

    ChainContext c = HandedOver(s);
    EXPECT_EQ(c.climateKind, 0);
    EXPECT_EQ(c.criticalPhase, 0);
    EXPECT_EQ(c.climateDataKind, "XXXX");
    EXPECT_EQ(c.outputToFile, " ");
    EXPECT_EQ(c.phaseReturn, 999);
    EXPECT_EQ(c.batchFlag, "Y");
    EXPECT_EQ(c.periodDirectory, "XXXX");
    EXPECT_EQ(c.periodLabel, "XXXX");
    EXPECT_EQ(c.phaseCount, 0);
    EXPECT_EQ(c.reportMode, "XXXX");
    EXPECT_EQ(c.daysPerPeriod, 9999);
    // Slots the start does not touch keep what the dialogue put there.
    EXPECT_EQ(c.permanentOutputFile, "KEEP.OUT");
    EXPECT_EQ(c.plantDirectory, "PLANTS/GENERAL/");
}

// Answers out of range or not whole are asked again; refused file names are asked again; 0 at the
// confirmation chooses the lists again with the report mode and output file kept.
TEST(Multitav, RefusedAnswersAndARejectedList) {
    Scratch s(kFixture);
    Result r = s.Execute("multitav", Lines({
                                         "9",           "2.5", "1",                    // options
                                         "3",           "2",                           // output
                                         "toolongname", "a/b", "..",  "tav", "first",  // file name
                                         "1",           "1",   "0",                    // BEANS.PLT
                                         "2",           "2",   "0.5", "0",             // SANDY.SOL
                                         "1",           "1",   "0",                    // KANO85.CML
                                         "3",           "0",                           // rejected
                                         "2",           "2",   "0",  // MAIZEP2.PLT
                                         "3",           "0",         // SILT.SOL
                                         "1",           "1",   "0",  // KANO85.CML
                                         "1",
                                     }));
    ExpectHandedOn(r);
    EXPECT_EQ(CompareGolden(MultitavPart(r.out), "multitav/refused_and_rejected.txt"), "");

    const std::string list = "MAIZEP2.PLT   SILT.SOL      KANO85.CML  \r\n";
    EXPECT_EQ(s.Read("MULTFILE.TMP"), list);
    EXPECT_EQ(s.Read("FIRST.OUT"), list);
    ChainContext c = HandedOver(s);
    EXPECT_EQ(c.reportMode, "FULL");
    EXPECT_EQ(c.outputToFile, "y");
    EXPECT_EQ(c.permanentOutputFile, "FIRST.OUT");
    EXPECT_EQ(c.plantDirectory, "PLANTS/PHASIC/TEMPDAY/");
    EXPECT_EQ(c.climateKind, 1);
    EXPECT_EQ(c.climateDataKind, "ACTUAL");
    EXPECT_EQ(c.periodDirectory, "MONTHS");
    EXPECT_EQ(c.periodLabel, " ");
    EXPECT_EQ(c.daysPerPeriod, 30);
}

// The run list and the output file are written while the list is shown, before the answer; an
// empty file name gives ".OUT".
TEST(Multitav, ListIsWrittenBeforeTheConfirmation) {
    Scratch s(kFixture);
    s.Write("MULTFILE.TMP", "an older, longer run list that must go\r\nsecond line\r\n");
    // ENTER alone at the file name is asked again; " list " is taken without its blanks.
    Result r = s.Execute("multitav",
                         Lines({"2", "2", "", " list ", "1", "4", "0", "2", "0", "6", "1", "0"}));
    EXPECT_EQ(r.status, kEndOfInput) << r.err;
    EXPECT_NE(r.err.find("multitav"), std::string::npos) << r.err;
    const std::string list = "SORGHUM.PLT   SANDY.SOL     KANO.CWV    \r\n";
    EXPECT_EQ(s.Read("MULTFILE.TMP"), list);
    EXPECT_EQ(s.Read("LIST.OUT"), list);
    EXPECT_FALSE(s.Exists(".OUT"));
    EXPECT_FALSE(s.Exists("CHAIN.CTX"));
}

TEST(Multitav, OptionFiveEnds) {
    Scratch s(kFixture);
    Result r = s.Execute("multitav", Lines({"5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(s.Exists("CHAIN.CTX"));
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
}

TEST(Multitav, MissingCatalogueEndsWithAnErrorReport) {
    Scratch s(kFixture);
    s.Remove("SOILS/SOILS.NAM");
    Result r = s.Execute("multitav", Lines({"1", "1", "1", "1", "0"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("SOILS/SOILS.NAM"), std::string::npos) << r.err;
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
}

// An output file that cannot be written ends MULTITAV with an error report and leaves no run
// list behind for TAV to pick up later.
TEST(Multitav, UnwritableOutputFileLeavesNoRunList) {
    Scratch s(kFixture);
    s.Write("BAD.OUT/keep", "not ours\n");  // a directory in the way of the output file
    s.Write("MULTFILE.TMP", "OLD.PLT       OLD.SOL       OLD.CMV\r\n");
    Result r =
        s.Execute("multitav", Lines({"1", "2", "bad", "1", "1", "0", "1", "0", "2", "1", "0"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("BAD.OUT"), std::string::npos) << r.err;
    EXPECT_FALSE(s.Exists("MULTFILE.TMP"));
    EXPECT_EQ(s.Read("BAD.OUT/keep"), "not ours\n");
    EXPECT_FALSE(s.Exists("CHAIN.CTX"));
}

}  // namespace
}  // namespace tav::e2e
