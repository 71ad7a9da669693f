// What the programs do with their streams: a standard output that cannot be written, text from
// files that would drive the terminal, answers beyond any sensible length, the read position of a
// scripted input file, and a print command that never ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

// Runs the shell script `body` in the directory; "$BIN" is the folder of the programs.
Result RunScript(const Scratch& s, const std::string& body, const std::string& input) {
    s.Write("script.sh", "#!/bin/sh\nBIN=" + std::string(TAV_BIN_DIR) + "\n" + body + "\n");
    fs::permissions(s.Path("script.sh"), fs::perms::owner_exec, fs::perm_options::add);
    return s.Execute(fs::relative(s.Path("script.sh"), TAV_BIN_DIR).string(), input);
}

TEST(ReliabilityStreams, AStandardOutputThatCannotBeWrittenEndsTheProgram) {
    struct Case {
        const char* redirect;
        const char* reason;
    } cases[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        for (const char* call : {"torvadex", "climate", "multitav --help"}) {
            SCOPED_TRACE(std::string(call) + " " + c.redirect);
            Scratch s;
            Result r = RunScript(s, "exec $BIN/" + std::string(call) + " " + c.redirect, "5\n");
            const std::string program = std::string(call).substr(0, std::string(call).find(' '));
            EXPECT_NE(r.status, 0);
            EXPECT_EQ(r.err,
                      program + ": error: cannot write to standard output: " + c.reason + "\n");
        }
    }
}

TEST(ReliabilityStreams, ControlCharactersFromAFileReachTheScreenAsPlaceholders) {
    Scratch s;
    // A title-setting sequence and a screen clear in a catalogue description.
    const std::string catalogue = s.Read("SOILS/SOILS.NAM");
    s.Write("SOILS/SOILS.NAM",
            "DEEPLOAM.SOL    Deep\x1b]0;owned\x07 loam \x1b[2J\tend\r\n" + catalogue);
    Result r = s.Execute("tav", Lines({"1", "", "1", "2", "999"}));
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\x07'), std::string::npos);
    EXPECT_NE(r.out.find("Deep?]0;owned? loam ?[2J?end"), std::string::npos) << r.out;
}

TEST(ReliabilityStreams, AnAnswerBeyondTheLimitEndsTheProgramAtOnce) {
    const std::string endless(200000, 'a');
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "from a pipe" : "from a file");
        Scratch s;
        Result r =
            pipe ? RunScript(s, "head -c 200000 /dev/zero | tr '\\0' a | exec $BIN/torvadex", "")
                 : s.Execute("torvadex", endless + "\n5\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "torvadex: error: standard input: an answer longer than 65536 characters\n");
    }
}

TEST(ReliabilityStreams, AScriptedInputFileIsLeftAtTheFirstAnswerNotTaken) {
    // The main menu takes one answer and ends; what follows in the file is the next command's.
    Scratch s;
    s.Write("answers.txt", "5\nfor the next command\nand more\n");
    Result r = RunScript(s, "{ $BIN/torvadex >/dev/null; cat; } < answers.txt", "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "for the next command\nand more\n");
}

TEST(ReliabilityStreams, APrintCommandThatNeverEndsIsStoppedAfterItsTimeLimit) {
    ChainContext ctx;
    ctx.climateKind = 1;
    ctx.climateDataKind = "ACTUAL";
    ctx.outputToFile = " ";
    ctx.batchFlag = "Y";
    ctx.periodDirectory = "MONTHS";
    ctx.periodLabel = " ";
    ctx.reportMode = "FULL";
    ctx.plantDirectory = "PLANTS/GENERAL/";
    ctx.daysPerPeriod = 30;
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        std::vector<std::string> args;
        std::string printer;
        const char* reported;
    } cases[] = {
        {"a batch's summary page to a command that takes it and never ends",
         {"", "Kim", "5"},
         {"--chain", "START.CTX"},
         "|exec sleep 60",
         "the printer (|exec sleep 60) did not finish within 0.3 seconds"},
        {"a report longer than a pipe holds to a command that takes no line",
         {"1", "", "1", "3", "1", "1", "1", "Kim"},
         {},
         "|exec sleep 60",
         "the printer (|exec sleep 60) took no lines for 0.3 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s({"tests/fixtures/tav"});
        const std::string wheat = s.Read("PLANTS/GENERAL/WHEAT.PLT");
        const std::size_t line2 = wheat.find("\r\n") + 2;
        s.Write("PLANTS/GENERAL/LONGID.PLT",
                wheat.substr(0, line2) + std::string(300000, 'w') + "\r\n" + wheat.substr(line2));
        s.Write("PLANTS/GENERAL/PGENERAL.NAM",
                s.Read("PLANTS/GENERAL/PGENERAL.NAM") + "LONGID.PLT      Long identification\r\n");
        s.Write("MULTFILE.TMP", suite::RunLine("WHEAT.PLT", "LOAM.SOL", "SITE1.CML") + "\r\n");
        SaveContextFile(s.Path("START.CTX"), ctx);
        Result r = s.Execute("tav", Lines(c.answers), c.args,
                             {{"TAV_PRINTER", c.printer}, {"TAV_PRINTER_TIMEOUT", "0.3"}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tav: error: " + std::string(c.reported) +
                             " (TAV_PRINTER_TIMEOUT); it was stopped\n");
    }
    // A time limit that is not a number of seconds is refused.
    Scratch s({"tests/fixtures/tav"});
    Result r = s.Execute("tav", Lines({"1", "", "1", "1", "1", "1", "1", "Kim"}), {},
                         {{"TAV_PRINTER", "|cat >/dev/null"}, {"TAV_PRINTER_TIMEOUT", "soon"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("TAV_PRINTER_TIMEOUT=soon"), std::string::npos) << r.err;
}

TEST(ReliabilityStreams, KeptFilesReachTheDiskBeforeTheRenameThatShowsThem) {
    // The system calls of a batch of three runs to a file, traced: every rename of a work file is
    // preceded by the flush of that work file, and the batch output file is flushed once.
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    Scratch s;
    std::string list;
    for (const char* plant : {"MAIZE.PLT", "WHEAT.PLT", "SORGHUM.PLT"})
        list += suite::RunLine(plant, "DEEPLOAM.SOL", "DESMOINE.CML") + "\r\n";
    s.Write("MULTFILE.TMP", list);
    ChainContext c;
    c.climateKind = 1;
    c.climateDataKind = "ACTUAL";
    c.outputToFile = "y";
    c.permanentOutputFile = "NIGHTLY.OUT";
    c.batchFlag = "Y";
    c.periodDirectory = "MONTHS";
    c.periodLabel = " ";
    c.reportMode = "FULL";
    c.plantDirectory = "PLANTS/GENERAL/";
    c.daysPerPeriod = 30;
    SaveContextFile(s.Path("C.CTX"), c);
    Result r = RunScript(
        s,
        // The leak checker of a sanitizer build cannot run under a tracer.
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec strace -f -y -qq -e "
        "trace=fsync,rename -o trace.txt $BIN/tav --chain C.CTX",
        Lines({"Kim", "5"}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> flushed;
    int renames = 0;
    for (const std::string& line : suite::TextLines(s.Read("trace.txt"))) {
        const std::size_t f = line.find("fsync(");
        if (f != std::string::npos) {
            const std::size_t open = line.find('<', f), close = line.find('>', f);
            flushed.push_back(line.substr(open + 1, close - open - 1));
            continue;
        }
        const std::size_t q = line.find("rename(\"");
        if (q == std::string::npos) continue;
        ++renames;
        const std::string from = line.substr(q + 8, line.find('"', q + 8) - q - 8);
        ASSERT_FALSE(flushed.empty()) << line;
        EXPECT_EQ(flushed.back(), s.Path(from)) << line;
    }
    EXPECT_GE(renames, 3);  // REQUEST.TMP, NIGHTLY.OUT's summary page, CHAIN.CTX
    EXPECT_EQ(std::count(flushed.begin(), flushed.end(), s.Path("NIGHTLY.OUT")), 1);
}

}  // namespace
}  // namespace tav::e2e
