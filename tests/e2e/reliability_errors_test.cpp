// Files that end TAV with an error report: missing, cut short, or holding data that no run can
// use. The report is one line on standard error naming the program, the file and what is wrong;
// the exit status is 1; the runs made before stay whole in the batch output file and nothing of
// the failed run reaches it or the printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

// Folder the TAV scratch directories are built from. The tests count on what it holds: WHEAT.PLT,
// LOAM.SOL and SITE1.CML must make a run that succeeds, as every batch that fails on its second
// run needs a good first one.
const char* kFixture = "tests/fixtures/tav";

// Builds a run-list line in fixed columns: plant from column 1, soil from 15, climate from 29.
// WHEAT.PLT gets 5 blanks and LOAM.SOL 6. The two names are taken by value because resize changes
// them; it would also cut a name longer than 14 characters. The climate name is not padded.
std::string RunLine(std::string plant, std::string soil, const std::string& climate) {
    plant.resize(14, ' ');
    soil.resize(14, ' ');
    return plant + soil + climate;
}

// The search goes on one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The tests use it to prove that a report is one line and that a page heading was
// printed once.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Looks in subfolders as well. The paths are returned rather than a yes or no, so that a failed
// comparison with the empty list prints which files were left behind.
std::vector<std::string> WorkFiles(const Scratch& s) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(s.Dir()))
        if (entry.path().extension() == ".NEW") found.push_back(entry.path().string());
    return found;
}

// The lines of a text with CR LF ends, each changed by `f`.
std::string CrLf(const std::vector<std::string>& lines) {
    // The last line gets its CR LF too, so a file built here never stops in the middle of a line.
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// A values line of a climate file: each value in its 6-character field.
std::string Fields(const std::vector<std::string>& values) {
    std::string line;
    // Copied, as resize pads or cuts each value to 6 characters. " 60" gets three blanks, while "
    // 99999" and "-40000" fill their field exactly; a longer value would lose its end. Twelve
    // values make a line of 72 characters.
    for (std::string v : values) {
        v.resize(6, ' ');
        line += v;
    }
    return line;
}

// The fixture climate file with one values line changed.
std::string ClimateWith(const Scratch& s, const std::string& item, const std::string& values) {
    std::string text = s.Read("CLIMATES/MONTHS/ACTUAL/SITE1.CML");
    // The values stand on the line below the item's heading: `from` is the start of that line and
    // `to` its CR LF, which is kept. The item must occur in the fixture file, since the result of
    // the search is used as it is.
    const std::size_t at = text.find(item);
    const std::size_t from = text.find("\r\n", at) + 2;
    const std::size_t to = text.find("\r\n", from);
    return text.substr(0, from) + values + text.substr(to);
}

// One way to make the second run of a batch fail. The file written and the name in the run-list
// line must agree, or the run fails for another reason than the one described; each string in
// `reported` has to appear in the report.
struct BadFile {
    const char* what;
    const char* path;     // written into the scratch directory (empty: nothing written)
    std::string content;  // its content
    const char* runList;  // the second run-list line
    std::vector<const char*> reported;  // parts of the error report
};

// Builds the cases from the text of the good fixture files, so that each differs from a working
// file in one respect. The scratch directory is just read here; the changed contents are held as
// strings and written later, into a fresh directory for each case.
std::vector<BadFile> BadFiles(const Scratch& s) {
    const std::string plant = s.Read("PLANTS/GENERAL/WHEAT.PLT");
    const std::string soil = s.Read("SOILS/LOAM.SOL");
    std::string zeroNld = plant;
    // Parameter 1 of relationship 4 (NLD) is the first field of the third data line of block 4.
    {
        std::size_t reln = zeroNld.find("Reln 4");
        std::size_t line3 = reln;
        for (int i = 0; i < 3; ++i) line3 = zeroNld.find("\r\n", line3) + 2;
        zeroNld.replace(line3, 8, "       0");
    }
    std::string cliff = soil;
    // Puts a new item over the first 64 characters of the old one, counted from its number; the
    // rest of the file stays as it was.
    cliff.replace(cliff.find("    10. Slope"), 64,
                  "    10. Slope (deg.)                                     :    90");
    std::string between = soil;
    // A class of 4.5 is a readable number within 1 to 8, so the file itself loads as data; the run
    // fails later, in the texture routine, and the report therefore names both the soil and the
    // plant file.
    between.replace(between.find("    34. Texture A"), 64,
                    "    34. Texture A (class 1-8)                            :   4.5");
    // Rows with an empty path need no file: the run-list line alone causes the failure. An empty
    // soil name leaves the path "SOILS/", which is a directory, hence that wording. In the 16-bit
    // rows the position of the bad value gives the period reported: " 99999" is third, so period
    // 3, and "-40000" is twelfth, so period 12.
    return {
        {"a missing plant file",
         "",
         "",
         "NOPLANT.PLT   LOAM.SOL      SITE1.CML",
         {"PLANTS/GENERAL/NOPLANT.PLT"}},
        {"a missing soil file",
         "",
         "",
         "WHEAT.PLT     NOSOIL.SOL    SITE1.CML",
         {"SOILS/NOSOIL.SOL"}},
        {"a missing climate file",
         "",
         "",
         "WHEAT.PLT     LOAM.SOL      NOCLIM.CML",
         {"CLIMATES/MONTHS/ACTUAL/NOCLIM.CML"}},
        {"an empty soil name (a short run-list line)",
         "",
         "",
         "WHEAT.PLT",
         {"SOILS/", "it is a directory, not a file"}},
        {"an empty climate name",
         "",
         "",
         "WHEAT.PLT     LOAM.SOL",
         {"CLIMATES/MONTHS/ACTUAL/", "it is a directory, not a file"}},
        {"a plant file without its \"***\" line",
         "PLANTS/GENERAL/NOSTARS.PLT",
         CrLf({"PLANT", "identification", "more"}),
         "NOSTARS.PLT   LOAM.SOL      SITE1.CML",
         {"PLANTS/GENERAL/NOSTARS.PLT", "\"***\"", "line 3"}},
        {"a plant file cut inside its last block",
         "PLANTS/GENERAL/CUT.PLT",
         plant.substr(0, plant.rfind("Reln")) + "Reln 24\r\n       1\r\n",
         "CUT.PLT       LOAM.SOL      SITE1.CML",
         {"PLANTS/GENERAL/CUT.PLT", "block 24"}},
        {"a plant file with NLD 0",
         "PLANTS/GENERAL/NLDZERO.PLT",
         zeroNld,
         "NLDZERO.PLT   LOAM.SOL      SITE1.CML",
         {"PLANTS/GENERAL/NLDZERO.PLT", "NLD"}},
        {"a soil file that ends before its site line",
         "SOILS/NOSITE.SOL",
         CrLf({"SOIL FILE", "no site line here"}),
         "WHEAT.PLT     NOSITE.SOL    SITE1.CML",
         {"SOILS/NOSITE.SOL", "end of the file"}},
        {"a soil file that ends within the 20 lines searched for its \"***\" line",
         "SOILS/NOSTARS.SOL",
         CrLf({"SOIL FILE", " 1. SOIL site: Somewhere", "no data marker"}),
         "WHEAT.PLT     NOSTARS.SOL   SITE1.CML",
         {"SOILS/NOSTARS.SOL", "after line 3"}},
        {"a slope of 90 degrees",
         "SOILS/CLIFF.SOL",
         cliff,
         "WHEAT.PLT     CLIFF.SOL     SITE1.CML",
         {"SOILS/CLIFF.SOL", "slope (item 10) of 90 degrees", "no vertical soil depth"}},
        {"a texture class between the breakpoints",
         "SOILS/HALF.SOL",
         between,
         "WHEAT.PLT     HALF.SOL      SITE1.CML",
         {"Error in texture LR routine", "SOILS/HALF.SOL", "PLANTS/GENERAL/WHEAT.PLT"}},
        {"a climate file that ends before its \"***\" line",
         "CLIMATES/MONTHS/ACTUAL/NODATA.CML",
         CrLf({"***CLIMATE FILE***", " 1. CLIMATE site: X"}),
         "WHEAT.PLT     LOAM.SOL      NODATA.CML",
         {"CLIMATES/MONTHS/ACTUAL/NODATA.CML", "\"***\""}},
        {"a climate file cut after its last item line",
         "CLIMATES/MONTHS/ACTUAL/CUT.CML",
         s.Read("CLIMATES/MONTHS/ACTUAL/SITE1.CML") + "CLIM12. no values line\r\n",
         "WHEAT.PLT     LOAM.SOL      CUT.CML",
         {"CLIMATES/MONTHS/ACTUAL/CUT.CML", "end of the file"}},
        {"a rainfall beyond 16 bits",
         "CLIMATES/MONTHS/ACTUAL/FLOOD.CML",
         ClimateWith(s, "CLIM 1.",
                     Fields({" 60", " 55", " 99999", " 80", " 95", " 110", " 120", " 110", " 90",
                             " 75", " 65", " 60"})),
         "WHEAT.PLT     LOAM.SOL      FLOOD.CML",
         {"CLIMATES/MONTHS/ACTUAL/FLOOD.CML", "line 29", "item 1, period 3", "99999",
          "-32768 to 32767"}},
        {"a lowest temperature beyond 16 bits",
         "CLIMATES/MONTHS/ACTUAL/FROST.CML",
         ClimateWith(
             s, "CLIM 9.",
             Fields({" 5", " 2", "-1", "-4", "-9", "-7", "-3", " 0", " 3", " 6", " 10", "-40000"})),
         "WHEAT.PLT     LOAM.SOL      FROST.CML",
         {"CLIMATES/MONTHS/ACTUAL/FROST.CML", "item 9, period 12", "holds -40000,"}},
    };
}

TEST(ReliabilityErrors, ABadFileEndsTheBatchAndKeepsTheRunsBeforeIt) {
    // Source of the good file texts; no program runs in it.
    Scratch probe({kFixture});
    for (const BadFile& bad : BadFiles(probe)) {
        // Both destinations are tried, as each must keep the first run and get nothing of the
        // second.
        for (bool toFile : {true, false}) {
            // A new directory each time, so that no output or bad file of an earlier case can
            // satisfy or upset the checks.
            Scratch s({kFixture});
            if (*bad.path) s.Write(bad.path, bad.content);
            // The good run comes first: what remains of it shows that the failure of the second
            // took nothing away.
            s.Write("MULTFILE.TMP",
                    CrLf({RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML"), bad.runList}));
            SaveContextFile(s.Path("START.CTX"), BatchContext(toFile ? "BATCH.OUT" : ""));
            std::vector<std::string> answers = {"Kim"};
            // A batch to the printer reads one more answer, an empty line, before the name.
            if (!toFile) answers.insert(answers.begin(), "");
            Result r = s.Execute("tav", Lines(answers), {"--chain", "START.CTX"});
            const std::string where = std::string(bad.what) + (toFile ? " (file)" : " (printer)");
            EXPECT_EQ(r.status, 1) << where;
            // rfind with position 0 can match at the start alone, so this asks whether the report
            // begins with the text.
            EXPECT_EQ(r.err.rfind("tav: error: ", 0), 0u) << where << ": " << r.err;
            EXPECT_EQ(Count(r.err, "\n"), 1u) << where << ": " << r.err;
            for (const char* part : bad.reported)
                EXPECT_NE(r.err.find(part), std::string::npos) << where << ": " << r.err;
            // The first run whole, with its page break; nothing of the second.
            const std::string out = s.Read(toFile ? "BATCH.OUT" : "LPT1.PRN");
            // The output opens with the batch's summary page, whose text is still in REQUEST.TMP
            // after the failure.
            EXPECT_EQ(out.rfind(s.Read("REQUEST.TMP"), 0), 0u) << where;
            // The second run would raise this count, and the next, to 2; a lost first run would
            // lower them to 0.
            EXPECT_EQ(Count(out, "THE PREDICTION "), 1u) << where;
            EXPECT_EQ(Count(out, "KEY DATA"), 1u) << where;
            // The output ends with the first run's form feed and line end, so not even a partial
            // line of the second run follows.
            EXPECT_EQ(out.substr(out.size() - 3), "\f\r\n") << where;
            EXPECT_FALSE(s.Exists("TAV.OUT")) << where;
            EXPECT_EQ(WorkFiles(s), std::vector<std::string>{}) << where;
        }
    }
}

// Each row's answers lead just as far as the point where the missing file is needed. The soil
// catalogue, for example, takes one answer more than the plant catalogue, because a plant has to
// be chosen first. The context file needs none, as it is read before any question.
TEST(ReliabilityErrors, MissingFilesBeforeAnyRun) {
    struct Case {
        const char* what;
        const char* removed;
        std::vector<std::string> args;
        std::vector<std::string> answers;
        const char* reported;
    } cases[] = {
        {"the run list of a batch",
         "MULTFILE.TMP",
         {"--chain", "START.CTX"},
         {"Kim"},
         "MULTFILE.TMP"},
        {"the context file", "START.CTX", {"--chain", "START.CTX"}, {}, "START.CTX"},
        {"the plant catalogue",
         "PLANTS/GENERAL/PGENERAL.NAM",
         {},
         {"1", "", "1"},
         "PLANTS/GENERAL/PGENERAL.NAM"},
        {"the soil catalogue", "SOILS/SOILS.NAM", {}, {"1", "", "1", "1"}, "SOILS/SOILS.NAM"},
        {"the climate catalogue",
         "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM",
         {},
         {"1", "", "1", "1", "1", "1"},
         "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"},
    };
    for (const Case& c : cases) {
        Scratch s({kFixture});
        s.Write("MULTFILE.TMP", RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n");
        SaveContextFile(s.Path("START.CTX"), BatchContext("BATCH.OUT"));
        // Has to follow the two writes above, since two of the rows remove a file written there.
        s.Remove(c.removed);
        Result r = s.Execute("tav", Lines(c.answers), c.args);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tav: error: ", 0), 0u) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.reported), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1u) << c.what << ": " << r.err;
        // Neither destination may exist: the failure comes before the first page is sent anywhere.
        EXPECT_FALSE(s.Exists("BATCH.OUT")) << c.what;
        EXPECT_FALSE(s.Exists("LPT1.PRN")) << c.what;
    }
}

// TAV_PRINTER holds either a file path or, after a bar, a command that receives the printed text.
// The first case fails on opening, as there is no NOWHERE folder; the second command ends with
// status 3 without reading. Its expected text is kept short so that it fits differing wordings,
// such as "cannot write to the printer (|exit 3)".
TEST(ReliabilityErrors, APrinterThatCannotBeReachedEndsTheProgram) {
    struct Case {
        const char* printer;
        const char* reported;
    } cases[] = {
        {"NOWHERE/LPT1.PRN", "cannot open the printer (NOWHERE/LPT1.PRN)"},
        // The command may end before the lines reach it or after: either is reported.
        {"|exit 3", "printer (|exit 3)"},
    };
    for (const Case& c : cases) {
        // TAV's batch to the printer: the summary page is the first thing printed.
        Scratch s({kFixture});
        s.Write("MULTFILE.TMP", RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n");
        SaveContextFile(s.Path("START.CTX"), BatchContext(""));
        Result r = s.Execute("tav", Lines({"", "Kim"}), {"--chain", "START.CTX"},
                             {{"TAV_PRINTER", c.printer}});
        EXPECT_EQ(r.status, 1) << c.printer;
        EXPECT_EQ(r.err.rfind("tav: error: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reported), std::string::npos) << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
        EXPECT_FALSE(s.Exists("TAV.OUT")) << c.printer;
        EXPECT_EQ(WorkFiles(s), std::vector<std::string>{}) << c.printer;

        // PHASETAV's sequence report.
        Scratch p({"tests/fixtures/phasetav/worked"});
        // The context as it stands when TAV hands back after a sequence of two phases, so PHASETAV
        // goes straight to its report and meets the printer at once. The answer 4 is the exit of
        // its closing menu.
        ChainContext back;
        back.phaseReturn = 1;
        back.phaseCount = 2;
        back.climateKind = 1;
        back.reportMode = "FULL";
        back.periodDirectory = "MONTHS";
        back.climateDataKind = "ACTUAL";
        back.daysPerPeriod = 30;
        back.NewPeriodHeadings();
        SaveContextFile(p.Path("CHAIN.CTX"), back);
        Result q = p.Execute("phasetav", Lines({"4"}), {"--chain", "CHAIN.CTX"},
                             {{"TAV_PRINTER", c.printer}});
        EXPECT_EQ(q.status, 1) << c.printer;
        EXPECT_EQ(q.err.rfind("phasetav: error: ", 0), 0u) << q.err;
        EXPECT_NE(q.err.find(c.reported), std::string::npos) << q.err;
        EXPECT_EQ(Count(q.err, "\n"), 1u) << q.err;
    }
}

TEST(ReliabilityErrors, APrintCommandThatStopsReadingIsAnErrorReport) {
    // A report far longer than a pipe holds (an identification line of 100 000 characters) and a
    // print command that reads none of it: the writes fail once the command has ended.
    Scratch s({kFixture});
    const std::string wheat = s.Read("PLANTS/GENERAL/WHEAT.PLT");
    // Start of the second line. The long line is inserted here, between the first line and the
    // rest, so the data blocks stay unchanged.
    const std::size_t line2 = wheat.find("\r\n") + 2;
    s.Write("PLANTS/GENERAL/LONGID.PLT",
            wheat.substr(0, line2) + std::string(100000, 'w') + "\r\n" + wheat.substr(line2));
    // The added entry is picked by the answer 3 below, which holds as long as the fixture
    // catalogue has two entries.
    s.Write("PLANTS/GENERAL/PGENERAL.NAM",
            s.Read("PLANTS/GENERAL/PGENERAL.NAM") + "LONGID.PLT      Long identification\r\n");
    // The command ends with status 0, so its exit status gives no sign of trouble and the failed
    // writes must be what is reported. Writing to a pipe that nobody reads raises SIGPIPE on POSIX
    // systems, which by default kills the process; the checks for status 1 and a message demand
    // that the program outlives it.
    Result r = s.Execute("tav", Lines({"1", "", "1", "3", "1", "1", "1", "Kim"}), {},
                         {{"TAV_PRINTER", "|exit 0"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tav: error: cannot write to the printer (|exit 0)\n");
    EXPECT_FALSE(s.Exists("TAV.OUT"));
    EXPECT_EQ(WorkFiles(s), std::vector<std::string>{});
}

TEST(ReliabilityErrors, AProgramThatCannotBeStartedByAChainIsAnErrorReport) {
    // TAV alone in its folder: the main menu it hands over to is not there.
    Scratch s({kFixture});
    fs::create_directories(s.Path("bin"));
    fs::copy_file(std::string(TAV_BIN_DIR) + "/tav", s.Path("bin/tav"));
    // A path relative to TAV_BIN_DIR, in place of the plain name "tav" used elsewhere, which would
    // start the program that has the others beside it.
    const std::string self = fs::relative(s.Path("bin/tav"), fs::path(TAV_BIN_DIR)).string();
    // Quit the plant listing at once, then option 5 of the options menu.
    Result r = s.Execute(self, Lines({"1", "", "1", "999", "5"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tav: error: cannot start TORVADEX", 0), 0u) << r.err;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << r.err;
    EXPECT_TRUE(s.Exists("CHAIN.CTX"));  // the context it would have handed over
}

// A period length of 0 is not reported against the context file and its line; the run fails when
// the length is needed.
TEST(ReliabilityErrors, AContextWithoutAPeriodLengthEndsTheRun) {
    Scratch s({kFixture});
    s.Write("MULTFILE.TMP", RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n");
    ChainContext c = BatchContext("BATCH.OUT");
    c.daysPerPeriod = 0;
    SaveContextFile(s.Path("START.CTX"), c);
    Result r = s.Execute("tav", Lines({"Kim"}), {"--chain", "START.CTX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tav: error: the climate file type gives no period length (days per period  0)\n");
    // The batch file holds the summary page and nothing more: the error comes after that page is
    // written and before any run is added.
    EXPECT_EQ(s.Read("BATCH.OUT"), s.Read("REQUEST.TMP"));
    EXPECT_EQ(WorkFiles(s), std::vector<std::string>{});
}

TEST(ReliabilityErrors, AContextFileThatCannotBeReadStartsNoProgram) {
    for (const char* program : {"tav", "multitav", "phasetav", "climate", "torvadex"}) {
        Scratch s({kFixture});
        s.Write("BAD.CTX", "climateKind=1\r\nthis line is not a slot\r\n");
        Result r = s.Execute(program, "", {"--chain", "BAD.CTX"});
        EXPECT_EQ(r.status, 1) << program;
        EXPECT_EQ(r.err.rfind(std::string(program) + ": error: BAD.CTX: line 2", 0), 0u)
            << program << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << program;
    }
}

}  // namespace
}  // namespace tav::e2e
