// A context file is checked before any program uses it: an output name that is not a plain name
// of the user's own, or a value its slot cannot take, is an error report naming the file, the
// line and the slot, and nothing is written. Line ends of every kind read alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/context_file.h"
#include "tests/e2e/batch_context.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

// A LASTLINES batch to NIGHTLY.OUT.
const ChainContext batchToFile = [] {
    ChainContext c = BatchContext("NIGHTLY.OUT", "LASTLINES");
    c.phaseReturn = 0;
    c.reportFile = "TAV.OUT";
    return c;
}();

// The context text with the line of `slot` replaced by `line`.
std::string WithLine(const std::string& slot, const std::string& line) {
    std::string text = FormatContext(batchToFile);
    const std::size_t at = text.find(slot + "=");
    const std::size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

int LineOf(const std::string& slot) {
    const std::string text = FormatContext(batchToFile);
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(slot + "=")),
                   '\n'));
}

// Every file below the directory with its content.
std::map<std::string, std::string> Snapshot(const Scratch& s) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(s.Dir()))
        if (e.is_regular_file() && e.path().filename().string().rfind(".io", 0) != 0)
            files[fs::relative(e.path(), s.Dir()).string()] =
                s.Read(fs::relative(e.path(), s.Dir()).string());
    return files;
}

TEST(ReliabilityContext, AValueThatCannotBeUsedIsAnErrorReportAndNothingIsWritten) {
    struct Case {
        std::string slot;
        std::string line;
        std::string why;
    } cases[] = {
        // Output names: plain names of the user's own files in the working directory.
        {"permanentOutputFile", "permanentOutputFile=\"SOILS/SOILS.NAM\"", "plain file name"},
        {"permanentOutputFile", "permanentOutputFile=\"../x.out\"", "plain file name"},
        {"permanentOutputFile", "permanentOutputFile=\"/tmp/x.out\"", "plain file name"},
        {"permanentOutputFile", "permanentOutputFile=\"..\"", "plain file name"},
        {"permanentOutputFile", "permanentOutputFile=\"TAV.OUT\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"tav.out\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"CHAIN.CTX\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"MULTFILE.TMP\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"REQUEST.TMP\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"PHASE.DAT\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"LPT1.PRN\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"PGENERAL.NAM\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"MAIZE.PLT\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"OXFORD.CML\"", "keeps for itself"},
        {"permanentOutputFile", "permanentOutputFile=\"BAD.CTX\"", "context file itself"},
        {"permanentOutputFile", "permanentOutputFile=\" \"", "without blanks at its start or end"},
        {"permanentOutputFile", "permanentOutputFile=\"TAV.OUT \"",
         "without blanks at its start or end"},
        {"permanentOutputFile", "permanentOutputFile=\"\"",
         "names no batch output file, but the batch writes to a file"},
        {"reportFile", "reportFile=\" REPORT\"", "without blanks at its start or end"},
        {"reportFile", "reportFile=\"SOILS/SOILS.NAM\"", "plain file name"},
        {"reportFile", "reportFile=\"CHAIN.CTX\"", "keeps for itself"},
        // Texts: in double quotes, closed.
        {"reportMode", "reportMode=\"LASTLINES", "double quotes"},
        {"outputToFile", "outputToFile=y", "double quotes"},
        {"periodHeadings", "periodHeadings=\"Jan\",\"Feb\"", "twelve texts"},
        // Numbers: numbers, within their slot's range.
        {"daysPerPeriod", "daysPerPeriod=1e30", "30, 10 or 7"},
        {"daysPerPeriod", "daysPerPeriod=0.001", "30, 10 or 7"},
        {"daysPerPeriod", "daysPerPeriod=thirty", "not a number"},
        {"daysPerPeriod", "daysPerPeriod=30 days", "not a number"},
        {"climateKind", "climateKind=7", "1 to 6"},
        {"climateKind", "climateKind=-1", "1 to 6"},
        {"climateKind", "climateKind=2.5", "1 to 6"},
        {"climateKind", "climateKind=nan", "not a number"},
        {"phaseReturn", "phaseReturn=2", "0, 1 or 999"},
        {"phaseCount", "phaseCount=7", "1 to 6"},
        {"criticalPhase", "criticalPhase=1e9", "0 to 6"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        Scratch s;
        s.Write("MULTFILE.TMP",
                suite::RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML") + "\r\n");
        s.Write("BAD.CTX", WithLine(k.slot, k.line));
        const auto before = Snapshot(s);
        for (const char* program : {"tav", "multitav", "phasetav", "climate", "torvadex"}) {
            Result r = s.Execute(program, Lines({"Kim", "5"}), {"--chain", "BAD.CTX"});
            EXPECT_EQ(r.status, 1) << program;
            const std::string where = std::string(program) + ": error: BAD.CTX: line " +
                                      std::to_string(LineOf(k.slot)) + ", " + k.line + ": ";
            EXPECT_EQ(r.err.rfind(where, 0), 0u) << program << ": " << r.err;
            EXPECT_NE(r.err.find(k.why), std::string::npos) << program << ": " << r.err;
            EXPECT_EQ(r.out, "") << program;  // not one screen
        }
        EXPECT_EQ(Snapshot(s), before);
    }
}

TEST(ReliabilityContext, TheValuesThatChainsHandOverAreAccepted) {
    // A chained context holds TAV.OUT as its report file; MULTITAV's placeholders and a fresh
    // context hold kind 0, 9999 days per period and phase return 999.
    Scratch s;
    s.Write("MULTFILE.TMP", suite::RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML") + "\r\n");
    s.Write("GOOD.CTX", FormatContext(batchToFile));
    Result r = s.Execute("tav", Lines({"Kim", "5"}), {"--chain", "GOOD.CTX"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(s.Exists("NIGHTLY.OUT"));
    std::string placeholders =
        "climateKind=0\ndaysPerPeriod=9999\nphaseReturn=999\n"
        "reportFile=\"\"\npermanentOutputFile=\"\"\nphaseCount=0.5\n";
    s.Write("PLACE.CTX", placeholders);
    r = s.Execute("torvadex", Lines({"5"}), {"--chain", "PLACE.CTX"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ReliabilityContext, ACarriageReturnAloneEndsALineOfTheContextAndTheRunList) {
    // A context and a run list written with CR alone: every slot is read and every run made,
    // exactly as with CR LF.
    const std::vector<std::string> runs = {
        suite::RunLine("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
        suite::RunLine("WHEAT.PLT", "SAND.SOL", "OXFORD.CML")};
    std::string outputs[2];
    for (int crOnly = 0; crOnly < 2; ++crOnly) {
        Scratch s;
        const std::string end = crOnly ? "\r" : "\r\n";
        std::string list, ctx;
        for (const std::string& r : runs) list += r + end;
        for (const std::string& l : suite::TextLines(FormatContext(batchToFile))) ctx += l + end;
        s.Write("MULTFILE.TMP", list);
        s.Write("CHAIN.CTX", ctx);
        Result r = s.Execute("tav", Lines({"Kim", "5"}), {"--chain", "CHAIN.CTX"});
        EXPECT_EQ(r.status, 0) << r.err;
        outputs[crOnly] = s.Read("NIGHTLY.OUT");
    }
    EXPECT_EQ(suite::CountOf(outputs[0], "MAIZE.PLT"), 2u);  // the summary page and the run
    EXPECT_EQ(outputs[1], outputs[0]);
}

}  // namespace
}  // namespace tav::e2e
