// Values the suite takes but no station gives (tmin above tmax, a negative rain, a day length the
// latitude cannot have, an unreadable latitude) are warned of by `climate import` and `tav check`
// at the line and period they are on, with the rule named; warnings alone leave the exit status
// 0. A climate file runs only as the kind it names itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::TextLines;

const std::string kOxford = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";

// The file with field `column` (1 to 12) of line `line` (from 1) set to `value`.
std::string WithField(const std::string& text, std::size_t line, int column,
                      const std::string& value) {
    std::vector<std::string> lines = TextLines(text);
    std::string& l = lines.at(line - 1);
    std::string field = value;
    field.resize(6, ' ');
    l.resize(std::max<std::size_t>(l.size(), 72), ' ');
    l.replace(6 * static_cast<std::size_t>(column) - 6, 6, field);
    std::string out;
    for (const std::string& x : lines) out += x + "\r\n";
    return out;
}

std::string WithLine(const std::string& text, std::size_t line, const std::string& value) {
    std::vector<std::string> lines = TextLines(text);
    lines.at(line - 1) = value;
    std::string out;
    for (const std::string& x : lines) out += x + "\r\n";
    return out;
}

// A station table with tmax and tmin swapped in two months and a negative rain: imported with a
// warning for each, at the table's line, and then found again by tav check in the climate file.
TEST(PlausibleInputs, ASwappedTemperatureTableIsImportedWithWarnings) {
    Scratch s;
    const std::vector<std::string> rows = TextLines(s.Read("stations.csv"));
    std::string table = rows[0] + "\n";
    int made = 0;
    for (std::size_t i = 1; i < rows.size() && made < 12; ++i) {
        if (rows[i].rfind("OXFORD,1,", 0) != 0) continue;
        std::vector<std::string> f;
        std::stringstream row(rows[i]);
        for (std::string x; std::getline(row, x, ',');) f.push_back(x);
        f[0] = "SWAPPED";
        if (made == 4 || made == 5) std::swap(f[10], f[11]);  // tmax, tmin
        if (made == 6) f[4] = "-4";                           // rain
        std::string line;
        for (const std::string& x : f) line += (line.empty() ? "" : ",") + x;
        table += line + "\n";
        ++made;
    }
    ASSERT_EQ(made, 12);
    s.Write("swapped.csv", table);
    const Result imported = s.Execute("climate", "", {"import", "swapped.csv"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const std::vector<std::string> warned = TextLines(imported.err);
    // The three warnings, then the summary line of a successful import.
    ASSERT_EQ(warned.size(), 4u) << imported.err;
    EXPECT_EQ(warned[3], "climate: swapped.csv: 1 climate files made and catalogued");
    EXPECT_EQ(warned[0].rfind("climate: swapped.csv:6: warning: SWAPPED.CML, period 5 (", 0), 0u)
        << warned[0];
    EXPECT_NE(warned[0].find("tmin (item 8)"), std::string::npos);
    EXPECT_NE(warned[0].find("is above tmax (item 7)"), std::string::npos);
    EXPECT_EQ(warned[1].rfind("climate: swapped.csv:7: warning:", 0), 0u) << warned[1];
    EXPECT_NE(warned[2].find("swapped.csv:8: warning: SWAPPED.CML, period 7"), std::string::npos);
    EXPECT_NE(warned[2].find("rain (item 1) -4 is negative"), std::string::npos);
    ASSERT_TRUE(s.Exists("CLIMATES/MONTHS/ACTUAL/SWAPPED.CML"));

    const Result checked = s.Execute("tav", "", {"check"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out, "");
    const std::vector<std::string> found = TextLines(checked.err);
    ASSERT_EQ(found.size(), 4u) << checked.err;  // three warnings and the summary line
    EXPECT_EQ(found[3].rfind("tav check: ", 0), 0u) << found[3];
    EXPECT_EQ(found[0].rfind("tav: CLIMATES/MONTHS/ACTUAL/SWAPPED.CML:29: warning: period 7", 0),
              0u)
        << found[0];
    EXPECT_EQ(found[1].rfind("tav: CLIMATES/MONTHS/ACTUAL/SWAPPED.CML:50: warning: period 5", 0),
              0u)
        << found[1];
}

// Each rule on a file of its own: the warning names the line, the period and the rule.
TEST(PlausibleInputs, TavCheckWarnsOfEachRuleAtItsLine) {
    const std::string oxford = Scratch().Read(kOxford);
    const struct {
        const char* name;
        std::string file;
        std::string warning;  // the whole line but its rule's numbers
    } cases[] = {
        {"tlow above tmin", WithField(oxford, 53, 2, " 9"),
         "OXFORD.CML:53: warning: period 2 (Oct): tlow (item 9) 9 is above tmin (item 8)"},
        {"wind above wind_max", WithField(oxford, 56, 12, " 95"),
         "OXFORD.CML:56: warning: period 12 (Aug): wind (item 10) 95 is above wind_max (item 11)"},
        {"negative evaporation", WithField(oxford, 32, 1, "-2"),
         "OXFORD.CML:32: warning: period 1 (Sep): evaporation (item 2) -2 is negative"},
        {"negative irrigation", WithField(oxford, 35, 3, "-1"),
         "OXFORD.CML:35: warning: period 3 (Nov): irrigation (item 3) -1 is negative"},
        {"day length beyond 24", WithField(oxford, 41, 4, " 25.5"),
         "OXFORD.CML:41: warning: period 4 (Dec): day length (item 5) 25.5 hours is outside 0 to "
         "24"},
        {"day length far from the latitude's", WithField(oxford, 41, 3, " 17.5"),
         "OXFORD.CML:41: warning: period 3 (Nov): day length (item 5) 17.5 hours is far from the"},
        {"unreadable latitude", WithLine(oxford, 5, " 3. Latitude (deg.N/S):   abc"),
         "OXFORD.CML:5: warning: the latitude \"abc\" cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        s.Write(kOxford, c.file);
        const Result r = s.Execute("tav", "", {"check"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "");
        const std::vector<std::string> lines = TextLines(r.err);
        // The warning, then the summary line of the check.
        ASSERT_EQ(lines.size(), 2u) << r.err;
        EXPECT_EQ(lines[0].rfind("tav: CLIMATES/MONTHS/ACTUAL/" + c.warning, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("tav check: ", 0), 0u) << lines[1];
        // A warning alongside a fault: the fault still sets the status.
        s.Write("SOILS/SOILS.NAM", s.Read("SOILS/SOILS.NAM") + "GHOST.SOL       not there\r\n");
        EXPECT_EQ(s.Execute("tav", "", {"check"}).status, 1);
    }
}

// The file's kind wins: a file run as another kind is an error naming both kinds, and a file that
// names its kind only on its first line is run as that kind.
TEST(ClimateKind, AFileRunsOnlyAsTheKindItNames) {
    Scratch s;
    const std::vector<std::string> plantSoil = {
        "--plant", "PLANTS/GENERAL/WHEAT.PLT", "--soil", "SOILS/DEEPLOAM.SOL", "--format", "json"};
    auto predict = [&](const std::string& climate, const std::vector<std::string>& more) {
        std::vector<std::string> args = {"predict", "--climate", climate};
        args.insert(args.end(), plantSoil.begin(), plantSoil.end());
        args.insert(args.end(), more.begin(), more.end());
        return s.Execute("tav", "", args);
    };
    s.Write("OXFORD", s.Read(kOxford));                               // no extension
    s.Write("CLIMATES/TENDAYS/ACTUAL/MONTHLY.CTL", s.Read(kOxford));  // a monthly file
    const struct {
        const char* name;
        std::string climate;
        std::vector<std::string> more;
        std::string err;  // empty: the run is made
    } cases[] = {
        {"--kind against the first line and the extension",
         kOxford,
         {"--kind", "3"},
         "tav: " + kOxford +
             ":1: the file's first line names kind 1 (monthly actual, .CML), not the kind 3 "
             "(ten-day actual, .CTL) it is to be run as\n"},
        {"--kind as an extension", kOxford, {"--kind", "CWV"}, "not the kind 6 (weekly average"},
        {"the extension against the first line",
         "CLIMATES/TENDAYS/ACTUAL/MONTHLY.CTL",
         {},
         "MONTHLY.CTL:1: the file's extension names kind 3 (ten-day actual, .CTL) but its first "
         "line names kind 1 (monthly actual, .CML)"},
        {"the kind of the first line", "OXFORD", {}, ""},
        {"the same kind given", kOxford, {"--kind", "CML"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = predict(c.climate, c.more);
        if (c.err.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("\"climate_kind\":1"), std::string::npos);
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The kind is looked for in regular files only: a FIFO is left to the run, which refuses it,
    // and is never opened to wait for a writer.
    ASSERT_EQ(::mkfifo(s.Path("CLIMATES/MONTHS/ACTUAL/PIPE.CML").c_str(), 0644), 0);
    const Result fifo = predict("CLIMATES/MONTHS/ACTUAL/PIPE.CML", {});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_NE(fifo.err.find("not a regular file"), std::string::npos) << fifo.err;
    // The run list's kind: a monthly file in the ten-day folder stops the batch before any run.
    s.Write("RUNS.TMP", suite::RunLine("WHEAT.PLT", "DEEPLOAM.SOL", "MONTHLY.CTL") + "\r\n");
    const Result batch = s.Execute("tav", "", {"batch", "--run-list", "RUNS.TMP", "--kind", "3"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    EXPECT_NE(batch.err.find("MONTHLY.CTL:1: the file's first line names kind 1"),
              std::string::npos)
        << batch.err;
    // tav check finds it too, as a fault.
    s.Remove("CLIMATES/MONTHS/ACTUAL/PIPE.CML");
    const Result check = s.Execute("tav", "", {"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("CLIMATES/TENDAYS/ACTUAL/MONTHLY.CTL:1: the first line names kind 1 "
                             "(monthly actual, .CML), not the kind 3 of its extension .CTL"),
              std::string::npos)
        << check.out;
}

}  // namespace
}  // namespace tav::e2e
