// Predictions made from named files: the text report against the goldens of TAV's own runs, the
// results as data against the report's numbers, the carry-over between runs and its replay, and
// the file and line of the errors.
#include "tav/engine/prediction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/arith.h"
#include "common/errors.h"
#include "tav/cli/text_run.h"
#include "tav/engine/carry_over.h"
#include "tav/engine/factors.h"
#include "tests/unit/engine_run_fixture.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A scratch copy of the sample working directory; the current directory is there.
struct SampleDir {
    // Members are constructed before the constructor's body runs, so current_path() already names
    // the scratch directory when the copy below starts.
    ScratchDir dir;
    SampleDir() {
        fs::copy(fs::path(TAV_SOURCE_DIR) / "sample", fs::current_path(),
                 fs::copy_options::recursive);
    }
};

// Binary mode keeps CR LF and form feeds as they are on disk. A file that cannot be opened gives
// an empty string and no error, so a mistyped golden name shows up as a mismatch against empty
// text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A golden file of the end-to-end tests, back in the bytes TAV wrote (CR LF, form feeds).
std::string GoldenBytes(const std::string& name) {
    std::string text = ReadFile(fs::path(TAV_SOURCE_DIR) / "tests/golden" / name);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With the loop's own increment, the jump of 3 passes the four characters of the mark:
        // "A<FF>" and a line feed become A, form feed, CR, LF. Near the end of the text compare()
        // takes only what is left, so a cut-off mark is copied as plain text.
        if (text.compare(i, 4, "<FF>") == 0) {
            out += '\f';
            i += 3;
        } else if (text[i] == '\n') {
            // Goldens must be stored with bare line feeds. A CR already in the file is copied
            // through and would end up doubled here.
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The kind is the ending's place in the list, counted from 1: "NIAMEY.CTV" gives 4, and an ending
// not listed gives 0. Only the last three characters count, so a whole path works as well as a
// file name. The match is case-sensitive, and a name shorter than three characters makes substr
// throw.
int KindOfName(const std::string& climate) {
    const std::string ext = climate.substr(climate.size() - 3);
    const char* kinds[] = {"CML", "CMV", "CTL", "CTV", "CWL", "CWV"};
    for (int k = 0; k < 6; ++k)
        if (ext == kinds[k]) return k + 1;
    return 0;
}

// The directories stand in the same order as the endings in KindOfName, so the two lists must
// change together. The kind must be 1 to 6; the 0 of an unknown ending has no entry here.
const char* KindDir(int kind) {
    const char* dirs[] = {"MONTHS/ACTUAL",   "MONTHS/AVERAGE", "TENDAYS/ACTUAL",
                          "TENDAYS/AVERAGE", "WEEKS/ACTUAL",   "WEEKS/AVERAGE"};
    return dirs[kind - 1];
}

// The files of a run in the sample layout, by file name.
PredictionFiles Files(const std::string& plant, const std::string& soil,
                      const std::string& climate) {
    // The paths are relative, so a test must have its scratch directory as the current directory
    // before it runs them. climateKind is left at its default.
    PredictionFiles f;
    f.plantPath = "PLANTS/GENERAL/" + plant;
    f.soilPath = "SOILS/" + soil;
    const int kind = KindOfName(climate);
    // For example, "NIAMEY.CTV" is kind 4 and becomes "CLIMATES/TENDAYS/AVERAGE/NIAMEY.CTV".
    f.climatePath = std::string("CLIMATES/") + KindDir(kind) + "/" + climate;
    return f;
}

// Runs leave values behind in the engine state, so a test that needs a run with no history takes a
// new state from here.
EngineState FreshState() {
    EngineState e;
    LoadFactorNames(e);
    return e;
}

// The report of the first run after a standalone start, as the e2e runs make it.
TextReportOptions StandaloneFirstRun() {
    // Name, date and time are fixed because the report is compared byte for byte with a golden.
    TextReportOptions o;
    o.mode = "FULL";
    o.userName = "Kim";
    o.date = "22-12-2026";
    o.time = "10:30:00";
    return o;
}

TEST(TextReport, StandaloneReportsAreTheReportFilesTavKeeps) {
    struct Case {
        const char* plant;
        const char* soil;
        const char* climate;
        const char* golden;
    };
    const Case cases[] = {
        {"MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML", "suite/report_monthly_actual.txt"},
        {"SORGHUM.PLT", "SAND.SOL", "NIAMEY.CTV", "suite/report_tendays_average.txt"},
        {"WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CMV", "suite/report_months_average.txt"},
    };
    SampleDir dir;
    for (const Case& c : cases) {
        // A new state for each case makes every report that of a first run; with a shared one, a
        // later case could pick up what an earlier one left.
        RunState e{FreshState(), {}};
        EXPECT_EQ(TextReport(e, Files(c.plant, c.soil, c.climate), StandaloneFirstRun()),
                  GoldenBytes(c.golden))
            << c.golden;
    }
}

// The options menu's second run in mode SOIL follows a FULL run on the same state.
TEST(TextReport, ModesFullThenSoilOnTheTavFixture) {
    ScratchDir dir;
    fs::copy(fs::path(TAV_SOURCE_DIR) / "tests/fixtures/tav", fs::current_path(),
             fs::copy_options::recursive);
    // Both reports below come from this one state, in this order. The second golden belongs to a
    // run that follows another, so the two calls cannot be swapped or given separate states.
    RunState e{FreshState(), {}};
    const PredictionFiles run = Files("WHEAT.PLT", "LOAM.SOL", "SITE1.CML");
    EXPECT_EQ(TextReport(e, run, StandaloneFirstRun()), GoldenBytes("tav/report_full.txt"));
    TextReportOptions soil;
    soil.mode = "SOIL";
    EXPECT_EQ(TextReport(e, run, soil), GoldenBytes("tav/report_soil.txt"));
}

// The batch output file of a batch is its summary page followed by what each run adds.
std::string BatchPieces(const std::vector<PredictionFiles>& runs, const std::string& mode) {
    // One state serves the whole batch, so values and page counts pass from run to run as the list
    // goes on.
    RunState e{FreshState(), {}};
    std::string out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        TextReportOptions o;
        o.mode = mode;
        o.batchPiece = true;
        // True for the final run only. Adding 1 to i, where one might take 1 from size(), keeps
        // the unsigned arithmetic from wrapping.
        o.lastRun = i + 1 == runs.size();
        out += TextReport(e, runs[i], o);
    }
    return out;
}

// The summary page ends at the first form feed with its CR LF, three characters that are dropped
// with it. Later form feeds stay, as they belong to the runs. Text without a form feed comes back
// whole.
std::string WithoutSummaryPage(const std::string& batchFile) {
    const std::size_t end = batchFile.find("\f\r\n");
    return end == std::string::npos ? batchFile : batchFile.substr(end + 3);
}

TEST(TextReport, BatchPiecesAreWhatTavAddsToTheBatchOutputFile) {
    SampleDir dir;
    std::vector<PredictionFiles> six;
    // The plant is the outer loop: three climates with MAIZE, then the same three with WHEAT. The
    // goldens hold the runs in this order.
    for (const char* plant : {"MAIZE.PLT", "WHEAT.PLT"})
        for (const char* climate : {"DESMOINE.CML", "KUALALUM.CML", "OXFORD.CML"})
            six.push_back(Files(plant, "DEEPLOAM.SOL", climate));
    for (const char* mode : {"FULL", "PREDICN", "LASTLINES"}) {
        std::string golden = std::string("suite/batch_") + mode + ".txt";
        // The golden names are in lower case while the modes are in capitals:
        // "suite/batch_PREDICN.txt" becomes "suite/batch_predicn.txt". The cast to unsigned char
        // is needed because tolower is undefined for negative char values.
        for (char& ch : golden)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(BatchPieces(six, mode), WithoutSummaryPage(GoldenBytes(golden))) << mode;
    }
    // One complete run comes first, then two that stop at the soil, so the golden also fixes what
    // a stopped run adds to the output.
    const std::vector<PredictionFiles> stops = {Files("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"),
                                                Files("WHEAT.PLT", "NOHORIZ.SOL", "OXFORD.CML"),
                                                Files("WHEAT.PLT", "HARDPAN.SOL", "OXFORD.CML")};
    EXPECT_EQ(BatchPieces(stops, "LASTLINES"),
              WithoutSummaryPage(GoldenBytes("suite/batch_soil_stops_lastlines.txt")));
}

TEST(TextReport, LastLinesAloneIsOneExtractEndingItsPage) {
    SampleDir dir;
    RunState e{FreshState(), {}};
    TextReportOptions o;
    o.mode = "LASTLINES";
    const std::string text = TextReport(e, Files("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"), o);
    // The pattern is 2 + 113 + 2 + 3 = 120 characters long. Its last occurrence starting 120
    // characters before the end means that the text ends with it, with nothing after the page
    // break.
    EXPECT_EQ(text.rfind("\r\n" + std::string(113, '=') + "\r\n\f\r\n"),
              text.size() - 2 - 113 - 2 - 3);
    EXPECT_EQ(text.find("THE PREDICTION"), std::string::npos);
    // BRIEF is not a known mode, and the report refuses it with an error instead of falling back
    // to another mode.
    o.mode = "BRIEF";
    EXPECT_THROW(TextReport(e, Files("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"), o), FatalError);
}

// The numbers of a report line "LABEL  n n n ...", from column `from`.
std::vector<double> NumbersOf(const std::string& report, const std::string& label) {
    // An empty vector means the label was not found at the start of a line, so a comparison with
    // real values then fails.
    std::vector<double> v;
    const std::size_t at = report.find("\r\n   " + label);
    if (at == std::string::npos) return v;
    // The 5 covers the CR LF and the three spaces searched for in front of the label.
    const std::size_t start = at + 5 + label.size();
    std::istringstream line(report.substr(start, report.find("\r\n", start) - start));
    // Reading stops at the first word that is not a number, so text after the values is ignored.
    for (double x; line >> x;) v.push_back(x);
    return v;
}

// Widening to double lets the values be compared with those parsed from the report. The 16-bit
// integers convert exactly, so such rows need no tolerance.
template <typename T>
std::vector<double> AsDoubles(const Periods<T>& values) {
    return std::vector<double>(values.begin(), values.end());
}

// The results as data carry the numbers the report prints.
TEST(PredictFromFiles, ResultsAreTheNumbersOfTheReport) {
    SampleDir dir;
    const PredictionFiles runs[] = {Files("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                                    Files("SORGHUM.PLT", "SAND.SOL", "NIAMEY.CTV"),
                                    Files("WHEAT.PLT", "DEEPLOAM.SOL", "OXFORD.CMV"),
                                    Files("SOYBEAN.PLT", "FERRAL.SOL", "KUALALUM.CML")};
    for (const PredictionFiles& run : runs) {
        // The report and the data come from two separate runs, each on its own new state, so
        // neither can be influenced by what the other leaves behind.
        RunState forText{FreshState(), {}};
        const std::string report = TextReport(forText, run, StandaloneFirstRun());
        EngineState e = FreshState();
        const PredictionResult r = PredictFromFiles(e, run);
        SCOPED_TRACE(run.climatePath);
        EXPECT_EQ(r.end, RunEnd::Complete);
        EXPECT_EQ(r.climateKind, KindOfName(run.climatePath));
        EXPECT_EQ(NumbersOf(report, "GLRs"), AsDoubles(r.glr));
        EXPECT_EQ(NumbersOf(report, "OVLR"), AsDoubles(r.ovlr));
        std::vector<double> lgs;
        for (float x : r.lgs) lgs.push_back(std::stod(std::to_string(x).substr(0, 8)));
        const std::vector<double> printedLgs = NumbersOf(report, "LGS (no. of periods)");
        // ASSERT, not EXPECT: the loop below indexes twelve entries and must not run on a shorter
        // vector.
        ASSERT_EQ(printedLgs.size(), 12u);
        // The tolerance leaves room for rounding to one decimal: 4.46 printed as 4.5 is 0.04 off.
        for (int s = 0; s < 12; ++s) EXPECT_NEAR(printedLgs[s], r.lgs[s], 0.05);
        EXPECT_EQ(NumbersOf(report, "RAIN (mm)"), AsDoubles(r.rain));
        EXPECT_EQ(NumbersOf(report, "EVAP'N (mm)"), AsDoubles(r.evap));
        EXPECT_EQ(NumbersOf(report, "PWATERSTORE - day 1 (mm)"), AsDoubles(r.store));
        EXPECT_EQ(NumbersOf(report, "PWATERAVAIL (%)"), AsDoubles(r.available));
        EXPECT_EQ(NumbersOf(report, "SURPLUS (mm)"), AsDoubles(r.surplus));
        EXPECT_EQ(NumbersOf(report, "DRAINED DEPTH (cm)"), AsDoubles(r.drainage));
        EXPECT_EQ(NumbersOf(report, "RUNOFF (mm)"), AsDoubles(r.runoff));
        EXPECT_EQ(NumbersOf(report, "TMAX (deg. C)"), AsDoubles(r.tmax));
        const std::size_t soilGlr = report.find("SOILGLR (Soil Greatest Limitation Rating)");
        ASSERT_NE(soilGlr, std::string::npos);
        // The rating is read from a fixed place, the six characters starting 60 after the label's
        // first letter. stoi skips leading spaces, but a shift in the report's layout would break
        // this line.
        EXPECT_EQ(std::stoi(report.substr(soilGlr + 60, 6)), r.soilGlr);
        EXPECT_NE(report.find("Data-file:    " + r.plantName), std::string::npos);
        EXPECT_NE(report.find("CLIMATE site:    " + r.climateSite), std::string::npos);
        // This checks both directions: the sentence must be there when the list of warnings is
        // empty and must be missing when it is not.
        EXPECT_EQ(r.warnings.empty(),
                  report.find("No dummy relationships used") != std::string::npos);
        for (const std::string& w : r.warnings)
            EXPECT_NE(report.find(w + "\r\n"), std::string::npos);
    }
}

TEST(PredictFromFiles, EarlyStopsAreDataWithTheirStage) {
    SampleDir dir;
    struct Case {
        const char* soil;
        RunEnd end;
        const char* stop;
        const char* stage;
    };
    for (const Case& c : {Case{"NOHORIZ.SOL", RunEnd::NoSoilHorizons, "no soil horizons", "soil"},
                          Case{"HARDPAN.SOL", RunEnd::SoilTooHard, "texture too hard", "soil"},
                          Case{"DEEPLOAM.SOL", RunEnd::Complete, "", ""}}) {
        EngineState e = FreshState();
        const PredictionResult r = PredictFromFiles(e, Files("WHEAT.PLT", c.soil, "OXFORD.CML"));
        EXPECT_EQ(r.end, c.end) << c.soil;
        // STREQ compares the characters, where EXPECT_EQ would compare pointers. A complete run
        // gives empty strings, not null.
        EXPECT_STREQ(StopText(r.end), c.stop) << c.soil;
        EXPECT_STREQ(StopStageText(r.end), c.stage) << c.soil;
        // A run that stops at the soil never gets to the climate, so the climate's site name, the
        // ratings and the warnings must still hold their empty or zero values.
        if (c.end != RunEnd::Complete) {
            EXPECT_TRUE(r.climateSite.empty());
            EXPECT_EQ(r.glr, Periods<int16_t>{});
            EXPECT_TRUE(r.warnings.empty());
        }
    }
}

TEST(PredictWithClimate, GivenValuesGiveWhatTheFileGives) {
    SampleDir dir;
    const PredictionFiles run = Files("MAIZE.PLT", "DEEPLOAM.SOL", "KUALALUM.CML");
    // Two states, so that the second call does not start from what the first one left.
    EngineState a = FreshState();
    EngineState b = FreshState();
    const ClimateInput climate = LoadClimateInput(run.climatePath);
    PredictionFiles elsewhere = run;
    elsewhere.climatePath = "NOWHERE/KUALALUM.CML";  // not opened
    EXPECT_EQ(PredictWithClimate(b, elsewhere, climate), PredictFromFiles(a, run));
    ClimateInput tooBig = climate;
    tooBig.items[0][3] = 40000;  // rain beyond 16 bits
    EXPECT_THROW(PredictWithClimate(b, elsewhere, tooBig), FatalError);
}

// Where a file is at fault, the error says which file and line, apart from its message.
TEST(PredictFromFiles, ErrorsNameTheFileAndTheLine) {
    SampleDir dir;
    // The copy is cut just after the heading line of block 6, which leaves a heading without its
    // data. The temporary stream closes at the end of the statement, so the file is complete
    // before a run opens it.
    std::ofstream("PLANTS/GENERAL/CUT.PLT", std::ios::binary) << [] {
        const std::string maize = ReadFile("PLANTS/GENERAL/MAIZE.PLT");
        return maize.substr(0, maize.find('\n', maize.find("Reln  6")) + 1);
    }();
    std::string climate = ReadFile("CLIMATES/MONTHS/ACTUAL/OXFORD.CML");
    const std::size_t rain = climate.find("CLIM 1");
    const std::size_t values = climate.find('\n', rain) + 1;
    // Six characters replace six, starting at the line after the "CLIM 1" heading, so the rest of
    // the file keeps its place.
    climate.replace(values, 6, "99999 ");
    std::ofstream("CLIMATES/MONTHS/ACTUAL/BIG.CML", std::ios::binary) << climate;
    // The line feeds before the changed value count the lines above it; adding 1 gives its line
    // number, counted from 1.
    const long rainValuesLine =
        static_cast<long>(std::count(climate.begin(), climate.begin() + values, '\n')) + 1;

    struct Case {
        PredictionFiles run;
        std::string file;
        // 0 goes with a file that cannot be opened, where no line was read.
        long line;  // -1: any line
        std::string reason;
    };
    const Case cases[] = {
        {Files("NONE.PLT", "DEEPLOAM.SOL", "OXFORD.CML"), "PLANTS/GENERAL/NONE.PLT", 0,
         "cannot open the plant file"},
        {Files("CUT.PLT", "DEEPLOAM.SOL", "OXFORD.CML"), "PLANTS/GENERAL/CUT.PLT", -1,
         "ends inside relationship block"},
        {Files("MAIZE.PLT", "NONE.SOL", "OXFORD.CML"), "SOILS/NONE.SOL", 0, "cannot open"},
        {Files("MAIZE.PLT", "DEEPLOAM.SOL", "BIG.CML"), "CLIMATES/MONTHS/ACTUAL/BIG.CML",
         rainValuesLine, "item 1, period 1, holds 99999"},
        {Files("MAIZE.PLT", "DEEPLOAM.SOL", "NONE.CML"), "CLIMATES/MONTHS/ACTUAL/NONE.CML", 0,
         "cannot open"},
    };
    for (const Case& c : cases) {
        EngineState e = FreshState();
        try {
            PredictFromFiles(e, c.run);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << ": no error";
        } catch (const FatalError& err) {
            EXPECT_EQ(err.file, c.file);
            if (c.line >= 0) {
                EXPECT_EQ(err.line, c.line) << c.file;
            }
            EXPECT_NE(err.reason.find(c.reason), std::string::npos) << err.reason;
            EXPECT_NE(std::string(err.what()).find(c.file), std::string::npos) << err.what();
        }
        // The check stands after the catch, so it covers the state left by a run that threw.
        EXPECT_EQ(e.qf, 0);  // reset as at the end of every run
    }
    PredictionFiles noKind = Files("MAIZE.PLT", "DEEPLOAM.SOL", "OXFORD.CML");
    noKind.climatePath = "CLIMATES/OXFORD.TXT";
    EngineState e = FreshState();
    EXPECT_THROW(PredictFromFiles(e, noKind), FatalError);
    // A kind given outright is accepted and comes back in the result; the .TXT path above, with no
    // kind given, is refused.
    noKind.climateKind = 1;
    noKind.climatePath = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";
    EXPECT_EQ(PredictFromFiles(e, noKind).climateKind, 1);
}

// --- Carry-over -------------------------------------------------------------------------------

// Files that leave things out, so that runs depend on the runs before them: a soil without a
// depth, textures and an AWC; a plant file of 20 blocks; a plant whose flooding breakpoint
// x2 is 0 (the flooding rule changes it when a period is flooded).
void WriteCarryOverFiles() {
    // The sample copy must already be the current directory, since the files are read from it and
    // written into it. getline drops only the line feed, so a CR stays on the line and the
    // original line ends are kept.
    std::istringstream soil(ReadFile("SOILS/DEEPLOAM.SOL"));
    std::string partial;
    for (std::string line; std::getline(soil, line);) {
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test. The leading spaces are part of the item numbers.
        if (line.rfind("     4.", 0) == 0 || line.rfind("    34.", 0) == 0 ||
            line.rfind("    35.", 0) == 0 || line.rfind("    37.", 0) == 0)
            continue;
        partial += line + "\n";
    }
    std::ofstream("SOILS/PART.SOL", std::ios::binary) << partial;

    const std::string maize = ReadFile("PLANTS/GENERAL/MAIZE.PLT");
    // Cutting just before the heading of block 21 leaves whole blocks only, so the file is short
    // but not broken inside a block.
    std::ofstream("PLANTS/GENERAL/SHORT.PLT", std::ios::binary)
        << maize.substr(0, maize.find("Reln 21"));

    std::string wheat = ReadFile("PLANTS/GENERAL/WHEAT.PLT");
    const std::size_t reln = wheat.find("Reln 21");
    // The two searches pass the heading line and the one below it, so xs is the start of the
    // second line after the heading.
    const std::size_t xs = wheat.find('\n', wheat.find('\n', reln) + 1) + 1;
    // Three fields of eight characters, 0, 0 and 999, replace 24 characters, so nothing after them
    // moves.
    wheat.replace(xs, 24, "       0       0     999");
    std::ofstream("PLANTS/GENERAL/ZEROX2.PLT", std::ios::binary) << wheat;
}

// The order matters, as the carry-over test picks runs by their place. Runs 5 and 10 name missing
// files, and runs 4 and 7 use soils that stop a run. Runs 8 to 10 all use PART.SOL, which brings
// no textures, so those of run 7 are still in force at run 10.
std::vector<PredictionFiles> CarryOverRunList() {
    return {Files("MAIZE.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
            Files("ZEROX2.PLT", "DEEPLOAM.SOL", "KUALALUM.CML"),
            Files("SHORT.PLT", "PART.SOL", "NIAMEY.CML"),
            Files("SHORT.PLT", "NOHORIZ.SOL", "OXFORD.CML"),
            Files("MAIZE.PLT", "MISSING.SOL", "OXFORD.CML"),
            Files("MAIZE.PLT", "PART.SOL", "DESMOINE.CML"),
            Files("SHORT.PLT", "HARDPAN.SOL", "KUALALUM.CML"),
            Files("ZEROX2.PLT", "PART.SOL", "NIAMEY.CML"),
            Files("SHORT.PLT", "PART.SOL", "OXFORD.CML"),
            Files("WHEAT.PLT", "PART.SOL", "MISSING.CML"),
            Files("SHORT.PLT", "PART.SOL", "KUALALUM.CML")};
}

// One run's outcome: its whole report text and results, or its error.
struct Outcome {
    // Either result or error is filled, never both. A run that stops early at the soil still
    // counts as a result; only a FatalError fills error, and text then stays empty.
    std::string text;
    std::optional<PredictionResult> result;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

// The options are the same for every call, so when one run gives two different outcomes, the cause
// is the state passed in.
Outcome RunOne(RunState& e, const PredictionFiles& run) {
    Outcome o;
    TextReportOptions opt;
    opt.header = false;
    try {
        PredictionResult r;
        o.text = TextReport(e, run, opt, &r);
        o.result = r;
    } catch (const FatalError& err) {
        o.error = err.what();
    }
    return o;
}

TEST(CarryOver, ReplayingTheEarlierRunsGivesEachRunWhatTheWholeListGivesIt) {
    SampleDir dir;
    WriteCarryOverFiles();
    const std::vector<PredictionFiles> list = CarryOverRunList();
    // This state goes through the whole list and sets the expected outcomes; every other state
    // below is checked against them.
    RunState sequential{FreshState(), {}};
    std::vector<Outcome> inOrder;
    for (const PredictionFiles& run : list) inOrder.push_back(RunOne(sequential, run));

    bool carried = false;
    for (std::size_t k = 0; k < list.size(); ++k) {
        RunState worker{FreshState(), {}};
        // Run k needs all runs before it, and the first needs none. The list includes runs that
        // end in an error, and nothing catches here, so the replay must take them without
        // throwing.
        for (std::size_t i = 0; i < k; ++i) ReplayCarryOver(worker.engine, list[i]);
        const Outcome replayed = RunOne(worker, list[k]);
        EXPECT_EQ(replayed, inOrder[k]) << "run " << k + 1;
        if (inOrder[k].result) {
            // The same result from the results-only road.
            EngineState again = FreshState();
            for (std::size_t i = 0; i < k; ++i) ReplayCarryOver(again, list[i]);
            EXPECT_EQ(PredictFromFiles(again, list[k]), *inOrder[k].result) << "run " << k + 1;
        }
        RunState fresh{FreshState(), {}};
        // Without one such difference the comparisons above would pass even if the replay did
        // nothing.
        if (!(RunOne(fresh, list[k]) == inOrder[k])) carried = true;
    }
    // The list does depend on its order: some runs differ when made alone.
    EXPECT_TRUE(carried);
    // The soil without textures keeps the earlier file's.
    ASSERT_TRUE(inOrder[2].result) << inOrder[2].error;
    EXPECT_EQ(inOrder[2].result->textureA, inOrder[0].result->textureA);
    EXPECT_FALSE(inOrder[4].error.empty());
    // PART.SOL takes HARDPAN's textures from run 7: the run stops at the soil, before it would
    // open its missing climate file.
    ASSERT_TRUE(inOrder[9].result) << inOrder[9].error;
    EXPECT_EQ(inOrder[9].result->end, RunEnd::SoilTooHard);
}

// The page breaks of a LASTLINES batch (after every third extract) depend on which earlier runs
// reached their extract: the replay with extracts counts them.
TEST(CarryOver, ReplayWithExtractsGivesTheLastLinesPiecesOfTheWholeList) {
    SampleDir dir;
    WriteCarryOverFiles();
    std::vector<PredictionFiles> list = CarryOverRunList();
    const std::vector<PredictionFiles> more = CarryOverRunList();
    // The doubled list has 22 runs, so the second pass starts from the state left by the first.
    // The copy in "more" is needed because a vector cannot insert a range of its own elements.
    list.insert(list.end(), more.begin(), more.end());
    auto piece = [&](RunState& e, std::size_t k) {
        TextReportOptions o;
        o.mode = "LASTLINES";
        o.lastRun = k + 1 == list.size();
        try {
            return TextReport(e, list[k], o);
        } catch (const FatalError& err) {
            // An error becomes the run's piece, so failing runs are compared too. The string must
            // be built explicitly, as both returns of the lambda need the same type.
            return std::string("error: ") + err.what();
        }
    };
    RunState sequential{FreshState(), {}};
    std::vector<std::string> inOrder;
    for (std::size_t k = 0; k < list.size(); ++k) inOrder.push_back(piece(sequential, k));
    for (std::size_t k = 0; k < list.size(); ++k) {
        // The replay gets only the engine part of the state, so the page count in worker.pages has
        // to be advanced by hand for each earlier run that has an extract.
        RunState worker{FreshState(), {}};
        // The replay tells which runs have an extract; their count makes the page breaks.
        for (std::size_t i = 0; i < k; ++i)
            if (ReplayCarryOver(worker.engine, list[i], Replay::WithExtracts))
                worker.pages.CountExtract();
        EXPECT_EQ(piece(worker, k), inOrder[k]) << "run " << k + 1;
    }
}

}  // namespace
}  // namespace tav
