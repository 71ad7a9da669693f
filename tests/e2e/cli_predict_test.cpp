// `tav predict`: the text format is TAV's report file byte for byte; JSON and CSV hold the numbers
// of the same run's report; every error road has its exit status and leaves stdout empty.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::TextLines;

// The entries of `files` are read by position, plant then soil then climate, with no check of the
// size, so a caller must give all three. `more` is placed after them, and a call without it asks
// for the default format, which is the text report.
Result PredictCommand(const Scratch& s, const std::vector<std::string>& files,
                      const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"predict", "--plant",   files[0], "--soil",
                                     files[1],  "--climate", files[2]};
    args.insert(args.end(), more.begin(), more.end());
    return s.Execute("tav", "", args);
}

TEST(TavPredict, TextIsTheReportFileTavWrites) {
    Scratch s({"tests/fixtures/tav"});
    const std::vector<std::string> run = {"PLANTS/GENERAL/WHEAT.PLT", "SOILS/LOAM.SOL",
                                          "CLIMATES/MONTHS/ACTUAL/SITE1.CML"};
    const Result full = PredictCommand(s, run, {"--user", "Kim"});
    // Stops the test here on a failed run, because the output is what both later comparisons rest
    // on.
    ASSERT_EQ(full.status, 0) << full.err;
    // An empty string from the comparison means a match. The output goes through Readable first,
    // so the golden file holds that form and not the raw bytes.
    EXPECT_EQ(CompareGolden(Readable(full.out), "tav/report_full.txt"), "");
    // -o writes the same bytes to the file and nothing to stdout.
    const Result toFile = PredictCommand(s, run, {"--user", "Kim", "-o", "WHEAT.TXT"});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    // Raw bytes against raw bytes, without Readable, so a changed line end or control character in
    // the file would show here.
    EXPECT_EQ(s.Read("WHEAT.TXT"), full.out);
}

// The twelve numbers of a report row ("   OVLR   ...") after its label.
std::vector<double> ReportRow(const std::string& report, const std::string& label) {
    // Takes the first line that starts with three spaces and the label, and reads numbers until
    // something that is not one. A report without the row gives an empty vector, which callers
    // catch by asserting a size of 12 before they index.
    for (const std::string& line : TextLines(report)) {
        if (line.rfind("   " + label, 0) != 0) continue;
        // Reading starts just past the label, at offset 7 for "OVLR". The label must therefore be
        // given whole: with "LGS" alone the stream would meet "(no. of periods)" first and yield
        // no numbers.
        std::istringstream in(line.substr(3 + label.size()));
        std::vector<double> values;
        double v;
        while (in >> v) values.push_back(v);
        return values;
    }
    return {};
}

TEST(TavPredict, JsonAndCsvHoldTheNumbersOfTheReport) {
    const struct {
        const char* plant;
        const char* soil;
        const char* climate;
        // The two soil texts are also the exact words expected in the JSON and CSV. "perennial"
        // differs: the CSV has it in its stop column, while the JSON keeps `stop` null and sets a
        // flag of its own.
        const char* stop;  // "" for none, "perennial"
    } runs[] = {
        {"MAIZE.PLT", "DEEPLOAM.SOL", "MONTHS/ACTUAL/DESMOINE.CML", ""},
        {"SORGHUM.PLT", "SAND.SOL", "MONTHS/AVERAGE/NIAMEY.CMV", ""},
        {"WHEAT.PLT", "HEAVYCLY.SOL", "TENDAYS/ACTUAL/OXFORD.CTL", ""},
        {"POTATO.PLT", "STONYSLP.SOL", "WEEKS/AVERAGE/OXFORD.CWV", ""},
        {"LETTUCE.PLT", "FERRAL.SOL", "WEEKS/ACTUAL/KUALALUM.CWL", ""},
        {"OILPALM.PLT", "FERRAL.SOL", "MONTHS/ACTUAL/KUALALUM.CML", "perennial"},
        {"MAIZE.PLT", "NOHORIZ.SOL", "MONTHS/ACTUAL/OXFORD.CML", "no soil horizons"},
        {"MAIZE.PLT", "HARDPAN.SOL", "TENDAYS/AVERAGE/DESMOINE.CTV", "texture too hard"},
    };
    Scratch s;
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.plant) + " " + run.soil + " " + run.climate);
        const std::vector<std::string> files = {std::string("PLANTS/GENERAL/") + run.plant,
                                                std::string("SOILS/") + run.soil,
                                                std::string("CLIMATES/") + run.climate};
        // The same three files are run once for each format, and the text report then supplies the
        // expected values for the other two.
        const Result text = PredictCommand(s, files);
        const Result json = PredictCommand(s, files, {"--format", "json"});
        const Result csv = PredictCommand(s, files, {"--format", "csv"});
        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        const nlohmann::json j = nlohmann::json::parse(json.out);
        const std::vector<std::string> rows = TextLines(csv.out);
        // Guards the reads of rows[0] and rows[1] below; the exact count depends on how the run
        // ends and is asserted in each branch.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0],
                  "run,plant,soil,climate,climate_kind,start,period_of_year,start_label,lgs,"
                  "lgs_code,ovlr,soil_glr,stop");
        EXPECT_EQ(j["plant"], run.plant);
        EXPECT_EQ(j["soil"], run.soil);

        const std::string stop = run.stop;
        // A run stopped by its soil has no seasons, so the CSV holds the header and a single row
        // for the run in place of twelve, and the reason is its last field.
        if (stop == "no soil horizons" || stop == "texture too hard") {
            EXPECT_EQ(j["stop"], stop);
            EXPECT_TRUE(j["glr"].is_null());
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), stop);
            EXPECT_NE(text.out.find("Ceasing here."), std::string::npos);
            continue;
        }
        EXPECT_TRUE(j["stop"].is_null());
        const std::vector<double> glr = ReportRow(text.out, "GLRs");
        ASSERT_EQ(glr.size(), 12u);
        // Compared exactly, since the report prints these values in full; only the LGS below needs
        // a tolerance.
        for (std::size_t p = 0; p < 12; ++p) EXPECT_EQ(j["glr"][p].get<double>(), glr[p]);
        // Tested after the GLRs because a perennial still has those. What it lacks is the LGS, and
        // with it the row for each start.
        if (stop == "perennial") {
            EXPECT_EQ(j["perennial"], true);
            EXPECT_TRUE(j["lgs"].is_null());
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[1].substr(rows[1].rfind(',') + 1), "perennial");
            continue;
        }
        const std::vector<double> lgs = ReportRow(text.out, "LGS (no. of periods)");
        const std::vector<double> ovlr = ReportRow(text.out, "OVLR");
        ASSERT_EQ(lgs.size(), 12u);
        ASSERT_EQ(ovlr.size(), 12u);
        ASSERT_EQ(rows.size(), 13u);
        for (std::size_t p = 0; p < 12; ++p) {
            const float value = j["lgs"][p].get<float>();
            // The report gives the LGS to one decimal, so it may differ from the JSON by half of
            // 0.1; the 1e-6 allows for the step between float and double. An LGS of 3.9322033
            // printed as 3.9 is 0.0322 away and passes.
            EXPECT_LE(std::fabs(value - lgs[p]), 0.05 + 1e-6) << "start " << p + 1;
            EXPECT_EQ(j["ovlr"][p].get<double>(), ovlr[p]) << "start " << p + 1;
            // CSV: the same shortest text of the single, the code, the OVLR.
            std::vector<std::string> f;
            std::stringstream row(rows[p + 1]);
            for (std::string field; std::getline(row, field, ',');) f.push_back(field);
            // getline yields no field after a final comma, so a row with an empty stop splits into
            // 12 fields. The resize puts the empty thirteenth back and keeps the indexes below in
            // range.
            f.resize(13);
            EXPECT_EQ(f[5], std::to_string(p + 1));
            // The period of the year its label names: the month, or the number of the period.
            const std::string label = j["periods"][p].get<std::string>();
            const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
            // Each month takes three letters, so "Apr" is found at 9 and 9 / 3 + 1 gives 4. A
            // number such as "12" is not found and stands for itself. The length test keeps an
            // empty label, which find reports at 0, from counting as January.
            const std::size_t month = months.find(label);
            EXPECT_EQ(f[6], month != std::string::npos && label.size() == 3
                                ? std::to_string(month / 3 + 1)
                                : label);
            EXPECT_EQ(f[7], label);
            // dump turns the JSON number back into text, so this compares digits and not just
            // values.
            EXPECT_EQ(f[8], j["lgs"][p].dump());
            // 88 and 99 are codes held in the LGS and not lengths. Both are whole numbers that a
            // float holds exactly, so == is reliable here.
            EXPECT_EQ(f[9], value == 88 ? "ran_out" : value == 99 ? "death" : "");
            // The cast matters: std::to_string of a double would give "2.000000" where the CSV has
            // "2".
            EXPECT_EQ(f[10], std::to_string(static_cast<int>(ovlr[p])));
            // The JSON has one soil GLR for the run, and the CSV repeats it on every start's row.
            EXPECT_EQ(f[11], j["soil_glr"].dump());
        }
    }
}

TEST(TavPredict, ErrorRoadsExitWithTheirStatusAndLeaveStdoutEmpty) {
    Scratch s;
    s.Write("PLANTS/GENERAL/NOSTARS.PLT", "PLANT FILE\r\nno identification end\r\n");
    // POTATO with NLD (relationship 4, parameter 1, on line 31) of 0.
    std::string potato = s.Read("PLANTS/GENERAL/POTATO.PLT");
    std::size_t at = 0;
    for (int line = 1; line < 31; ++line) at = potato.find('\n', at) + 1;
    potato.replace(
        at, potato.find('\r', at) - at,
        "       0      80       0       0       0       0       0       0       0       0");
    s.Write("PLANTS/GENERAL/NLD0.PLT", potato);
    const std::string maize = "PLANTS/GENERAL/MAIZE.PLT", loam = "SOILS/DEEPLOAM.SOL",
                      oxford = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";
    const struct {
        const char* name;
        std::vector<std::string> args;
        // 1 where a named file is missing or refused, 2 where the command line itself is at fault.
        int status;
        std::string err;  // a part of the one line on stderr
    } cases[] = {
        {"missing plant file",
         {"--plant", "PLANTS/GENERAL/GONE.PLT", "--soil", loam, "--climate", oxford},
         1,
         "tav: PLANTS/GENERAL/GONE.PLT: "},
        {"refused plant file",
         {"--plant", "PLANTS/GENERAL/NOSTARS.PLT", "--soil", loam, "--climate", oxford},
         1,
         "tav: PLANTS/GENERAL/NOSTARS.PLT:2: "},
        {"plant file with NLD 0, at its line",
         {"--plant", "PLANTS/GENERAL/NLD0.PLT", "--soil", loam, "--climate", oxford},
         1,
         "tav: PLANTS/GENERAL/NLD0.PLT:31: the non-limiting rooting depth NLD"},
        {"user name longer than TAV takes",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--user", std::string(66, 'K')},
         2,
         "--user: the name is longer than 65 characters"},
        {"user name with a line end",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--user", "Kim\r\nX"},
         2,
         "--user: the name holds a control character"},
        {"user name with a form feed",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--user", "Kim\fX"},
         2,
         "--user: the name holds a control character"},
        {"missing soil file",
         {"--plant", maize, "--soil", "SOILS/GONE.SOL", "--climate", oxford},
         1,
         "tav: SOILS/GONE.SOL: "},
        {"no climate kind",
         {"--plant", maize, "--soil", loam, "--climate", "OXFORD.TXT"},
         2,
         "tav predict: "},
        {"unknown kind",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--kind", "9"},
         2,
         "--kind 9"},
        {"missing option", {"--plant", maize, "--soil", loam}, 2, "--climate"},
        {"unknown format",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--format", "xml"},
         2,
         "--format"},
        {"unknown option",
         {"--plant", maize, "--soil", loam, "--climate", oxford, "--colour"},
         2,
         "--colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"predict"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every case also asks for an output file, to show that a failed run does not create one.
        // The cases share one scratch folder, so a file left by one would fail those after it too.
        args.insert(args.end(), {"-o", "OUT.TXT"});
        const Result r = s.Execute("tav", "", args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(TextLines(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(s.Exists("OUT.TXT"));
    }
    // Help goes to stdout, for every subcommand.
    for (const char* sub : {"predict", "batch", "merge", "check"}) {
        const Result help = s.Execute("tav", "", {sub, "--help"});
        EXPECT_EQ(help.status, 0) << sub;
        EXPECT_NE(help.out.find(std::string("Usage: tav ") + sub), std::string::npos) << sub;
    }
    const Result help = s.Execute("tav", "", {"--help"});
    EXPECT_NE(help.out.find("tav batch"), std::string::npos);
}

// Moving the tav program away from its neighbour is enough to act out a build without GDAL, so the
// test does not depend on whether tav-map was built.
TEST(TavMap, WithoutTavMapBesideItSaysSoAndExitsTwo) {
    Scratch s;
    // A copy of tav alone in a folder: no tav-map beside it.
    std::filesystem::create_directories(s.Path("alone"));
    // copy_file throws on failure, which ends the test, and it carries the permissions over, so
    // the copy can be run.
    std::filesystem::copy_file(std::string(TAV_BIN_DIR) + "/tav", s.Path("alone/tav"));
    const std::string alone = std::filesystem::relative(s.Path("alone/tav"), TAV_BIN_DIR).string();
    const Result r = s.Execute(alone, "", {"map", "--plant", "MAIZE.PLT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tav: tav map is not part of this build (GDAL was not found)\n");
    // Pieces of a map are merged by tav-map, so tav merge hands them on, and says the same.
    s.Write("maps/MAIZE.map-1-of-1.tif.piece.json",
            "{\"schema\":1,\"kind\":\"map\",\"shard\":1,\"shards\":1}\n");
    // The folder holds only the piece's JSON description and no image, so tav has to tell from
    // that description that this is a map.
    const Result merge = s.Execute(alone, "", {"merge", "maps"});
    EXPECT_EQ(merge.status, 2);
    EXPECT_EQ(merge.out, "");
    EXPECT_EQ(merge.err, r.err);
}

}  // namespace
}  // namespace tav::e2e
