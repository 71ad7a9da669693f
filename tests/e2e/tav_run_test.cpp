// Whole TAV runs: standalone predictions to the printer and to report files, the report modes of
// the options menu, batches and phase sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const char* kFixture = "tests/fixtures/tav";

// Answers from a fresh start to the first run: printer output, general WHEAT.PLT, LOAM.SOL,
// monthly actual SITE1.CML, the user's name.
std::vector<std::string> FirstRunToPrinter() {
    return {"1", "", "1", "1", "1", "1", "1", "Kim"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool AnyScreen(const std::string& transcript, const std::string& row) {
    auto sc = Screens(transcript);
    return std::any_of(sc.begin(), sc.end(), [&](const auto& screen) {
        return std::find(screen.begin(), screen.end(), row) != screen.end();
    });
}

TEST(TavRun, StandalonePredictionsToThePrinter) {
    Scratch s({kFixture});
    // The first run; option 4 at once is "Same as last time!"; option 3 with the same climate
    // file and option 4 run in mode "CLIMATE"; 6 ends TAV.
    Result r = s.Execute(
        "tav", Lines(FirstRunToPrinter() + std::vector<std::string>{"4", "3", "1", "1", "4", "6"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(Readable(s.Read("LPT1.PRN")), "tav/standalone_printer.txt"), "");
    EXPECT_TRUE(AnyScreen(r.out, "     Same as last time!"));
    EXPECT_TRUE(AnyScreen(r.out, "                     Current PLANT file is:   WHEAT.PLT"));
    EXPECT_TRUE(AnyScreen(r.out, "                     Current CLIMATE file is: SITE1.CML"));
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    // The header once, at the top of the first run; two runs, each ending with a form feed line.
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(Count(printed, "PROGRAM: TAV"), 1u);
    EXPECT_EQ(Count(printed, "THE PREDICTION "), 2u);
    EXPECT_EQ(Count(printed, "\r\n\f\r\n"), 2u + 2u);  // each run: climate page end, run end
}

TEST(TavRun, ReportFilesInModesFullAndSoil) {
    Scratch s({kFixture});
    // File output named FULLRUN; the first run; option 2 and the same soil, option 4 with the
    // report file SOILRUN; options 2 and 1 (the plant change wins) to the temporary file.
    Result r =
        s.Execute("tav", Lines({"2", "1", "fullrun", "1", "1", "1", "1", "1", "Kim", "2", "1",
                                "4", "1", "soilrun", "2", "1", "1", "1", "1", "4",   "2", "6"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(Readable(s.Read("FULLRUN.OUT")), "tav/report_full.txt"), "");
    EXPECT_EQ(CompareGolden(Readable(s.Read("SOILRUN.OUT")), "tav/report_soil.txt"), "");
    // The temporary file holds a "FULL" report without the header of a first run.
    const std::string temp = s.Read("TAV.OUT");
    EXPECT_NE(temp.find("KEY DATA"), std::string::npos);
    EXPECT_EQ(temp.find("PROGRAM: TAV"), std::string::npos);
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    EXPECT_FALSE(s.Exists("TAV.OUT.NEW"));
}

TEST(TavRun, AFailedRunLeavesNoHalfWrittenReportFile) {
    Scratch s({kFixture});
    s.Write("PLANTS/GENERAL/PGENERAL.NAM",
            s.Read("PLANTS/GENERAL/PGENERAL.NAM") + "BROKEN.PLT      Truncated plant\r\n");
    s.Write("PLANTS/GENERAL/BROKEN.PLT", "PLANT\r\nid\r\n***\r\nReln\r\n       1\r\n");
    s.Write("RUN1.OUT", "an earlier report\r\n");
    Result r = s.Execute("tav", Lines({"2", "1", "run1", "1", "3", "1", "1", "1", "Kim"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("PLANTS/GENERAL/BROKEN.PLT"), std::string::npos) << r.err;
    EXPECT_EQ(s.Read("RUN1.OUT"), "an earlier report\r\n");
    EXPECT_FALSE(s.Exists("RUN1.OUT.NEW"));
}

// A run-list line: the three names in columns 1-12, 15-26 and 29-40.
std::string RunLine(std::string plant, std::string soil, const std::string& climate) {
    plant.resize(14, ' ');
    soil.resize(14, ' ');
    return plant + soil + climate;
}

void WriteRunList(const Scratch& s, const std::vector<std::string>& runs) {
    std::string text;
    for (const std::string& r : runs) text += r + "\r\n";
    s.Write("MULTFILE.TMP", text);
}

ChainContext MonthlyContext() {
    ChainContext c;
    c.climateKind = 1;
    c.climateDataKind = "ACTUAL";
    c.periodDirectory = "MONTHS";
    c.periodLabel = " ";
    c.daysPerPeriod = 30;
    c.plantDirectory = "PLANTS/GENERAL/";
    return c;
}

Result Start(const Scratch& s, const ChainContext& c, const std::vector<std::string>& answers) {
    SaveContextFile(s.Path("START.CTX"), c);
    return s.Execute("tav", Lines(answers), {"--chain", "START.CTX"});
}

TEST(TavRun, ABatchToAFileRunsEveryLineOfALongRunList) {
    Scratch s({kFixture});
    std::vector<std::string> runs(32, RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML"));
    runs.push_back(RunLine("PASTURE.PLT", "LOAM.SOL", "SITE1.CML"));
    WriteRunList(s, runs);
    s.Write("TAV.OUT", "a report left by an earlier run\r\n");
    // The name for the summary page; then the main menu's exit.
    Result r = Start(s, BatchContext("BATCH.OUT", "LASTLINES"), {"Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PLANT - PASTURE.PLT         SOIL - LOAM.SOL"), std::string::npos);
    EXPECT_NE(r.out.find("(5) Exit"), std::string::npos);  // then the main menu

    const std::string out = s.Read("BATCH.OUT");
    EXPECT_EQ(out.find("a report left"), std::string::npos);
    EXPECT_EQ(out.rfind(s.Read("REQUEST.TMP"), 0), 0u);  // the summary page first
    EXPECT_EQ(Count(out, std::string(113, '=') + "\r\n"), 33u);
    // Page breaks: the summary page, every third extract, and the last one.
    EXPECT_EQ(Count(out, "\f"), 1u + 11u);
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_FALSE(s.Exists("LPT1.PRN"));
    EXPECT_EQ(LoadContextFile(s.Path("CHAIN.CTX")).batchFlag, "Y");
}

TEST(TavRun, ABatchToThePrinterWithASoilStop) {
    Scratch s({kFixture});
    WriteRunList(s, {RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML"),
                     RunLine("WHEAT.PLT", "NOHOR.SOL", "SITE1.CML"),
                     RunLine("PASTURE.PLT", "LOAM.SOL", "SITE1.CML")});
    Result r = Start(s, BatchContext("", "PREDICN"), {"", "Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(Readable(s.Read("LPT1.PRN")), "tav/batch_printer_predicn.txt"), "");
    EXPECT_FALSE(s.Exists("TAV.OUT"));
}

TEST(TavRun, APhaseSequenceRunsEveryPhaseAndGoesBackToPhasetav) {
    Scratch s({kFixture});
    WriteRunList(s, {RunLine("WHEAT1.PHS", "LOAM.SOL", "SITE1.CML"),
                     RunLine("WHEAT1.PHS", "LOAM.SOL", "SITE1.CML")});
    ChainContext c = MonthlyContext();
    c.phaseCount = 2;
    c.reportMode = "PREDICN";
    c.NewPeriodHeadings();
    c.periodHeadings[0] = "kept";
    Result r = Start(s, c, {"", "Kim"});
    // Whatever the next program does with the input, TAV's context has been handed on.
    ChainContext after = LoadContextFile(s.Path("CHAIN.CTX"));
    EXPECT_EQ(after.phaseReturn, 1);
    EXPECT_EQ(after.periodHeadings[0], "Jan  ");  // the climate file's headings
    const std::string phase = s.Read("PHASE.DAT");
    EXPECT_EQ(Count(phase, "DU "), 2u);
    EXPECT_EQ(Count(phase, "GLR "), 2u);
    EXPECT_EQ(Count(phase, "LGS "), 2u);
    EXPECT_EQ(Count(phase, "SUM  300\r\n"), 2u);
    EXPECT_NE(s.Read("LPT1.PRN").find("PROGRAM:  PHASETAV"), std::string::npos);
}

TEST(TavRun, APhaseSequenceWithFileOutputRunsEveryPhase) {
    Scratch s({kFixture});
    WriteRunList(s, {RunLine("WHEAT1.PHS", "LOAM.SOL", "SITE1.CML"),
                     RunLine("WHEAT1.PHS", "LOAM.SOL", "SITE1.CML")});
    ChainContext c = MonthlyContext();
    c.phaseCount = 2;
    c.reportMode = "FULL";
    c.outputToFile = "y";  // left in the context by an earlier standalone TAV
    Result r = Start(s, c, {"Kim"});
    EXPECT_EQ(Count(s.Read("PHASE.DAT"), "SUM "), 2u);
    // Each phase's report stays as the user's report file; the last one is there.
    EXPECT_NE(s.Read("TAV.OUT").find("THE PREDICTION "), std::string::npos);
    EXPECT_EQ(LoadContextFile(s.Path("CHAIN.CTX")).phaseReturn, 1);
}

TEST(TavRun, ASoilStopInAPhaseSequenceGoesToTheMainMenu) {
    Scratch s({kFixture});
    WriteRunList(s, {RunLine("WHEAT1.PHS", "NOHOR.SOL", "SITE1.CML"),
                     RunLine("WHEAT1.PHS", "LOAM.SOL", "SITE1.CML")});
    ChainContext c = MonthlyContext();
    c.phaseCount = 2;
    c.reportMode = "FULL";
    Result r = Start(s, c, {"", "Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(5) Exit"), std::string::npos);
    const std::string printed = s.Read("LPT1.PRN");
    EXPECT_EQ(printed, s.Read("REQUEST.TMP") + "         No soil\r\n\f\r\n");
    EXPECT_FALSE(s.Exists("PHASE.DAT"));  // the second phase is not run either
    EXPECT_FALSE(s.Exists("TAV.OUT"));
}

// WHEAT.PLT with a quality relationship on texture (QF 11) that rates every class 0: the quality
// pass stops the run with "Texture too hard".
void WriteHardQualityPlant(const Scratch& s, const std::string& rel) {
    const std::string from =
        "Reln 23\r\n       9\r\n     999\r\n       0       0       0       0       0       0       "
        "0\r\n";
    const std::string to =
        "Reln 23\r\n       0       0       0       0       0       0       0       0\r\n"
        "       1       2       3       4       5       6       7       8\r\n"
        "       0       0       0       0       0       0      11\r\n";
    std::string plant = s.Read("PLANTS/GENERAL/WHEAT.PLT");
    ASSERT_NE(plant.find(from), std::string::npos);
    plant.replace(plant.find(from), from.size(), to);
    s.Write(rel, plant);
}

TEST(TavRun, AStopInTheSoilQualityPassEndsTheRunLikeASoilStop) {
    Scratch s({kFixture});
    WriteHardQualityPlant(s, "PLANTS/GENERAL/HARDQ.PLT");
    WriteRunList(s, {RunLine("HARDQ.PLT", "LOAM.SOL", "SITE1.CML")});
    Result r = Start(s, BatchContext("", "PREDICN"), {"", "Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string printed = s.Read("LPT1.PRN");
    // The whole report, as after any soil stop, without a prediction or a warning block.
    EXPECT_NE(printed.find("THE CLIMATE (time-varying factors)"), std::string::npos);
    EXPECT_NE(printed.find("Texture too hard for root entry.  Ceasing here."), std::string::npos);
    EXPECT_EQ(printed.find("Length of Growing Season"), std::string::npos);
    EXPECT_EQ(printed.find("Warning !"), std::string::npos);
}

TEST(TavRun, AStopInTheSoilQualityPassOfAPhaseGoesToTheMainMenu) {
    Scratch s({kFixture});
    WriteHardQualityPlant(s, "PLANTS/PHASIC/TEMPDAY/HARDQ.PHS");
    WriteRunList(s, {RunLine("HARDQ.PHS", "LOAM.SOL", "SITE1.CML")});
    ChainContext c = MonthlyContext();
    c.phaseCount = 1;
    c.reportMode = "FULL";
    Result r = Start(s, c, {"", "Kim", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(5) Exit"), std::string::npos);
    EXPECT_EQ(s.Read("LPT1.PRN"), s.Read("REQUEST.TMP") + "         Soil too hard\r\n\f\r\n");
}

// A phase that stops or fails after its development units leaves in PHASE.DAT the lines it made
// before (its DU line), and nothing after them.
TEST(TavRun, APhaseThatEndsPartWayLeavesThePhaseLinesItMade) {
    struct Case {
        const char* name;
        int status;
        const char* said;  // on the screen or in the error
    };
    const Case cases[] = {
        {"HARDQ.PHS", 0, "(5) Exit"},                           // the soil quality pass stops it
        {"HUGEPET.PHS", 1, "too large for the water balance"},  // its water balance fails
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scratch s({kFixture});
        WriteHardQualityPlant(s, "PLANTS/PHASIC/TEMPDAY/HARDQ.PHS");
        std::string plant = s.Read("PLANTS/PHASIC/TEMPDAY/WHEAT1.PHS");
        const std::string petcf =
            "Reln 19\r\n       0       4       7       9\r\n"
            "       0      20      40      60     999\r\n     1.1\r\n";
        ASSERT_NE(plant.find(petcf), std::string::npos);
        plant.replace(plant.find(petcf) + petcf.size() - 10, 8, "   3E+38");
        s.Write("PLANTS/PHASIC/TEMPDAY/HUGEPET.PHS", plant);
        WriteRunList(s, {RunLine(k.name, "LOAM.SOL", "SITE1.CML")});
        ChainContext c = MonthlyContext();
        c.phaseCount = 1;
        c.reportMode = "FULL";
        Result r = Start(s, c, {"", "Kim", "5"});
        EXPECT_EQ(r.status, k.status) << r.err;
        EXPECT_NE((r.out + r.err).find(k.said), std::string::npos) << r.out << r.err;
        const std::string phase = s.Read("PHASE.DAT");
        EXPECT_EQ(phase.rfind("DU ", 0), 0u) << phase;
        EXPECT_EQ(Count(phase, "\r\n"), 1u) << phase;
    }
}

}  // namespace
}  // namespace tav::e2e
