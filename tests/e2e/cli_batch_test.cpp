// `tav batch` and `tav merge`: a batch gives what TAV's own batch gives for the same run list
// (carry-over included); the bytes are the same for every number of jobs; shards merged in any
// order equal the whole; each error road has its exit status, names what failed and keeps stdout
// clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;
using suite::RunLine;
using suite::TextLines;

// A soil file that leaves most items out: they keep the values of the soil file before it.
const char* kPartialSoil =
    "SOIL FILE  PARTIAL.SOL\r\n"
    " 1. Site:     Items 1, 5, 6, 31 and 32 only\r\n"
    "*** Data lines follow\r\n"
    "    No. Item                                                 Value\r\n"
    "     1. Aeration class                                  :      3\r\n"
    "     5. Total nitrogen (%)                              :   0.05\r\n"
    "     6. pH (in water)                                   :    5.0\r\n"
    "    31. DA, depth of horizon A (cm)                     :     20\r\n"
    "    32. DB, depth of horizon B (cm)                     :     40\r\n";

// A plant file the reader refuses (no "***" line).
const char* kBrokenPlant = "PLANT FILE  BROKEN.PLT\r\nno end of the identification\r\n";

// Must run before a batch that uses the lists below, since PARTIAL.SOL is in kSoils. BROKEN.PLT is
// written too, but takes part only when ListArgs is asked for the error.
void AddBatchFiles(const Scratch& s) {
    s.Write("SOILS/PARTIAL.SOL", kPartialSoil);
    s.Write("PLANTS/GENERAL/BROKEN.PLT", kBrokenPlant);
}

// The counts matter: two plants, five soils and two climates make 20 runs, and the expected row
// and run numbers in the tests below are worked out from them.
const std::vector<std::string> kPlants = {"MAIZE.PLT", "WHEAT.PLT"};
// PARTIAL.SOL comes twice, once after DEEPLOAM.SOL and once after SAND.SOL, so the items it leaves
// out are carried over from two different soils. A change of order changes the expected
// carry-over.
const std::vector<std::string> kSoils = {"DEEPLOAM.SOL", "PARTIAL.SOL", "NOHORIZ.SOL", "SAND.SOL",
                                         "PARTIAL.SOL"};
const std::vector<std::string> kClimates = {"OXFORD.CML", "NIAMEY.CML"};

// Puts `dir` before every name and commas between them: "SOILS/" with two names gives
// "SOILS/DEEPLOAM.SOL,SOILS/PARTIAL.SOL".
std::string Joined(const std::string& dir, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ",") + dir + n;
    return list;
}

// The batch's arguments for the lists above (and the broken plant when `withError`).
std::vector<std::string> ListArgs(bool withError) {
    std::vector<std::string> plants = kPlants;
    // The broken plant goes between the two good ones, so its 5 x 2 runs are runs 11 to 20 of 30
    // and good runs follow the failures.
    if (withError) plants.insert(plants.begin() + 1, "BROKEN.PLT");
    return {"batch",
            "--plants",
            Joined("PLANTS/GENERAL/", plants),
            "--soils",
            Joined("SOILS/", kSoils),
            "--climates",
            Joined("CLIMATES/MONTHS/ACTUAL/", kClimates)};
}

// Takes `a` by value and appends to that copy, so the caller's list stays as it was. A braced list
// cannot be an operand of +, which is why the calls spell out std::vector<std::string>{...}.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs one list through the chained program and through `tav batch`, then compares the bytes. The
// soil carry-over makes the order of the runs part of the result.
TEST(TavBatch, GivesWhatTavsOwnBatchGivesForTheSameRunList) {
    Scratch s;
    AddBatchFiles(s);
    std::string runList;
    // Plants change slowest and climates fastest. The comparison with ListArgs further down holds
    // only if the lists expand in this same order.
    for (const auto& p : kPlants)
        for (const auto& so : kSoils)
            for (const auto& c : kClimates) runList += RunLine(p, so, c) + "\r\n";
    s.Write("MULTFILE.TMP", runList);
    // The context the chained program starts from: a batch to CONSOLE.OUT in LASTLINES mode with
    // no phases. Mode and kind have to agree with the `tav batch` arguments below for the bytes to
    // match.
    s.Write("CHAIN.CTX",
            "climateKind=1\nclimateDataKind=\"ACTUAL\"\noutputToFile=\"y\"\n"
            "permanentOutputFile=\"CONSOLE.OUT\"\nbatchFlag=\"Y\"\nperiodDirectory=\"MONTHS\"\n"
            "periodLabel=\" \"\nphaseCount=0\nreportMode=\"LASTLINES\"\n"
            "plantDirectory=\"PLANTS/GENERAL/\"\ndaysPerPeriod=30\n");
    const Result console = s.Execute("tav", Lines({"Kim", "5"}), {"--chain", "CHAIN.CTX"});
    ASSERT_EQ(console.status, 0) << console.err;
    const std::string consoleOut = s.Read("CONSOLE.OUT");
    const std::string summary = s.Read("REQUEST.TMP");
    // rfind from position 0 can match only at the start, so this asks whether the output begins
    // with the summary. The sum of summary and extracts below depends on it.
    ASSERT_EQ(consoleOut.rfind(summary, 0), 0u);

    // The batch output file after its summary page: the runs' extracts.
    const Result text = s.Execute("tav", "",
                                  {"batch", "--run-list", "MULTFILE.TMP", "--kind", "1", "--format",
                                   "text", "--mode", "LASTLINES", "--jobs", "1"});
    ASSERT_EQ(text.status, 0) << text.err;
    // `tav batch` writes the extracts without the summary page, so the page is put in front before
    // comparing.
    EXPECT_EQ(summary + text.out, consoleOut);
    // The lists give the same run list as MULTFILE.TMP, and the same rows.
    const Result fromList = s.Execute(
        "tav", "", {"batch", "--run-list", "MULTFILE.TMP", "--kind", "CML", "--jobs", "1"});
    // No --kind is given here, while the run list above needs one: a run list holds bare file
    // names, the lists hold paths.
    const Result fromLists =
        s.Execute("tav", "", ListArgs(false) + std::vector<std::string>{"--jobs", "1"});
    EXPECT_EQ(fromList.status, 0) << fromList.err;
    EXPECT_EQ(fromList.out, fromLists.out);
    // One header row and 20 runs of 12 rows would be 241. One soil, listed once, gives a single
    // row instead of 12 in its 2 x 2 runs, which takes off 44 and leaves 197.
    EXPECT_EQ(TextLines(fromLists.out).size(), 1u + 2u * 5u * 2u * 12u - 2u * 2u * 11u);
}

// Takes the output of one job as the reference and includes the broken plant, so failed runs and
// their messages must also keep their place when several jobs work at once.
TEST(TavBatch, TheBytesAreTheSameForEveryNumberOfJobs) {
    Scratch s;
    AddBatchFiles(s);
    const std::vector<std::vector<std::string>> formats = {
        {"--format", "csv"},
        {"--format", "csv", "--table", "calendar"},
        {"--format", "jsonl"},
        {"--format", "text", "--mode", "LASTLINES"},
        {"--format", "text", "--mode", "FULL"},
    };
    for (const auto& format : formats) {
        // The last argument tells the formats apart in a failure message: csv, calendar, jsonl,
        // LASTLINES or FULL.
        SCOPED_TRACE(format.back());
        const Result one =
            s.Execute("tav", "", ListArgs(true) + format + std::vector<std::string>{"--jobs", "1"});
        // A run that fails: its row says "error", the batch goes on, the exit status is 1.
        EXPECT_EQ(one.status, 1);
        EXPECT_EQ(TextLines(one.err).size(), 10u) << one.err;  // BROKEN.PLT with 5 x 2 runs
        EXPECT_EQ(TextLines(one.err)[0].rfind("tav: PLANTS/GENERAL/BROKEN.PLT:", 0), 0u) << one.err;
        // The size test leaves out the calendar table, which is csv as well but has four
        // arguments. Run 11 is the first one after the ten runs of MAIZE.PLT, and the line breaks
        // at both ends pin the whole row.
        if (format[1] == "csv" && format.size() == 2) {
            EXPECT_NE(one.out.find("\n11,BROKEN.PLT,DEEPLOAM.SOL,OXFORD.CML,1,,,,,,,,error\n"),
                      std::string::npos);
        }
        if (format[1] == "jsonl") {
            EXPECT_NE(one.out.find("{\"schema\":2,\"run\":11,\"plant\":\"BROKEN.PLT\""),
                      std::string::npos);
        }
        // The 30 runs divide evenly among 2 and 3 jobs but not among 8.
        for (const char* jobs : {"2", "3", "8"}) {
            const Result many = s.Execute(
                "tav", "", ListArgs(true) + format + std::vector<std::string>{"--jobs", jobs});
            EXPECT_EQ(many.status, 1);
            // Compared inside EXPECT_TRUE so that a mismatch prints this short message and not two
            // whole outputs.
            EXPECT_TRUE(many.out == one.out) << "--jobs " << jobs << " differs from --jobs 1";
            // The error lines must come in run order too, not in the order in which the jobs
            // finish.
            EXPECT_EQ(many.err, one.err) << "--jobs " << jobs;
        }
    }
}

TEST(TavBatch, ALongRunListReadOnThreadsGivesTheBytesOfOneThread) {
    // Above 256 KB a run list is first read in slices on the batch's threads (here four): the runs,
    // their files and the carry-over from one run to the next are those of one reading.
    Scratch s;
    // PARTIAL.SOL is needed here as well: it shows whether a run at the start of a slice still
    // gets the values of the soil before it.
    AddBatchFiles(s);
    std::string runList;
    // Whole rounds of 20 runs are added until the list reaches 520 KB, so it passes the size by at
    // most one round.
    for (int round = 0; runList.size() < 520u * 1024; ++round) {
        for (const auto& p : kPlants)
            for (const auto& so : kSoils)
                for (const auto& c : kClimates)
                    runList += RunLine(p, so, c) + (round % 3 == 0 ? "\n" : "\r\n");
        // Rounds 0, 50, 100 and so on end with a blank line, and every third round uses bare line
        // feeds, so the slices have to cope with both line endings and with lines that are no run.
        if (round % 50 == 0) runList += "\r\n";  // a blank line: no run
    }
    s.Write("MULTFILE.TMP", runList);
    const std::vector<std::string> batch = {"batch", "--run-list", "MULTFILE.TMP", "--kind", "1"};
    const Result one = s.Execute("tav", "", batch + std::vector<std::string>{"--jobs", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    // Comparing job counts alone would not notice rows missing from all of them alike; this lower
    // bound does.
    EXPECT_GT(TextLines(one.out).size(), 7000u);
    for (const char* jobs : {"3", "8"}) {
        const Result many = s.Execute("tav", "", batch + std::vector<std::string>{"--jobs", jobs});
        EXPECT_EQ(many.status, 0) << many.err;
        EXPECT_TRUE(many.out == one.out) << "--jobs " << jobs << " differs from --jobs 1";
    }
}

// The pieces of the batch in `dir`, each written by `tav batch --shard I/3`.
void WriteShards(const Scratch& s, const std::vector<std::string>& format, const std::string& dir,
                 int shards = 3) {
    // The folder has to exist before the shards write their pieces into it with -o.
    fs::create_directories(s.Path(dir));
    for (int i = 1; i <= shards; ++i) {
        const std::string shard = std::to_string(i) + "/" + std::to_string(shards);
        const Result r =
            s.Execute("tav", "",
                      ListArgs(true) + format +
                          std::vector<std::string>{"--shard", shard, "--jobs", "2", "-o",
                                                   dir + "/part-" + std::to_string(i)});
        // The broken plant's runs are runs 11 to 20 of the 30: a shard holding one of them fails.
        const int first = (i - 1) * 30 / shards + 1, last = i * 30 / shards;
        // Asks whether the shard's runs overlap 11 to 20. Of three shards, the second has first 11
        // and last 20 and fails. The test first <= last is for empty shards: shard 17 of 40 has
        // first 13 and last 12, which would pass the other two tests although it holds no run.
        EXPECT_EQ(r.status, first <= last && first <= 20 && last >= 11 ? 1 : 0) << shard << r.err;
        // With -o the result goes to the piece, so nothing may reach stdout.
        EXPECT_EQ(r.out, "");
    }
}

// The whole batch is made in one go for each format, then again as three pieces, and the merged
// bytes must be the same. The --crlf cases check that the line endings survive the merge.
TEST(TavMerge, ThreeShardsMergedInAnyOrderEqualTheWholeBatch) {
    Scratch s;
    AddBatchFiles(s);
    for (const auto& format :
         std::vector<std::vector<std::string>>{{"--format", "csv"},
                                               {"--format", "jsonl"},
                                               {"--format", "text", "--mode", "LASTLINES"},
                                               {"--format", "csv", "--table", "runs", "--crlf"},
                                               {"--format", "jsonl", "--crlf"}}) {
        SCOPED_TRACE(format[1] + " " + format.back());
        const Result whole = s.Execute("tav", "", ListArgs(true) + format);
        WriteShards(s, format, "pieces");
        // The order has to start sorted: next_permutation returns false when it wraps round to the
        // sorted order, so the loop sees all six orders, this one included.
        std::vector<std::string> order = {"pieces/part-1", "pieces/part-2", "pieces/part-3"};
        do {
            const Result merged = s.Execute("tav", "", std::vector<std::string>{"merge"} + order);
            // The merge succeeds although a shard with failed runs exited with 1: those runs are
            // rows in a complete piece.
            EXPECT_EQ(merged.status, 0) << merged.err;
            EXPECT_TRUE(merged.out == whole.out) << order[0] << " " << order[1] << " " << order[2];
        } while (std::next_permutation(order.begin(), order.end()));
        // The folder, and sidecars named instead of their pieces; -o writes a file.
        const Result dir = s.Execute("tav", "", {"merge", "pieces", "-o", "MERGED"});
        EXPECT_EQ(dir.status, 0) << dir.err;
        EXPECT_EQ(dir.out, "");
        EXPECT_TRUE(s.Read("MERGED") == whole.out);
        const Result sidecars = s.Execute("tav", "",
                                          {"merge", "pieces/part-3.piece.json",
                                           "pieces/part-1.piece.json", "pieces/part-2.piece.json"});
        EXPECT_TRUE(sidecars.out == whole.out);
        // Clears the pieces of this format, as the next one merges the folder by name.
        fs::remove_all(s.Path("pieces"));
    }
    // More shards than runs: empty shards still make pieces that merge.
    WriteShards(s, {"--format", "csv"}, "many", 40);
    // With 30 runs in 40 shards no shard holds more than one run, so ten are empty.
    const Result many = s.Execute("tav", "", {"merge", "many"});
    EXPECT_EQ(many.status, 0) << many.err;
    // The pieces were made with --format csv and the whole without a format, so this also relies
    // on csv being the default.
    EXPECT_TRUE(many.out == s.Execute("tav", "", ListArgs(true)).out);
}

// Each case gives merge a set of pieces with one thing wrong and looks for the message that names
// the piece or the shard.
TEST(TavMerge, EachWrongPieceIsAnErrorThatNamesIt) {
    Scratch s;
    AddBatchFiles(s);
    WriteShards(s, {"--format", "csv"}, "p");
    // Another batch: the same lists in another format.
    WriteShards(s, {"--format", "jsonl"}, "other");
    s.Write("p/cut", s.Read("p/part-2"));
    // The sidecar is copied unchanged while the piece is cut to half its length below, so the two
    // no longer agree and the piece counts as incomplete.
    s.Write("p/cut.piece.json", s.Read("p/part-2.piece.json"));
    const std::string cut = s.Read("p/cut");
    s.Write("p/cut", cut.substr(0, cut.size() / 2));
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        std::string err;
    } cases[] = {
        {"missing shard", {"p/part-1", "p/part-3"}, "shard 2 of 3 is missing"},
        {"duplicated shard",
         {"p/part-1", "p/part-2", "p/part-2", "p/part-3"},
         "p/part-2.piece.json: shard 2 of 3 again"},
        {"incomplete piece",
         {"p/part-1", "p/cut", "p/part-3"},
         "p/cut: shard 2 of 3 is incomplete"},
        {"another batch",
         {"p/part-1", "other/part-2", "p/part-3"},
         "other/part-2.piece.json: a piece of another batch"},
        {"no sidecar", {"p/part-1", "SOILS/SOILS.NAM"}, "SOILS/SOILS.NAM: no sidecar"},
        {"missing file", {"p/part-1", "MULTFILE"}, "MULTFILE: no such file or directory"},
        {"missing folder", {"pieces/"}, "pieces/: no such file or directory"},
        {"empty folder", {"SOILS"}, "SOILS: no piece sidecar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = s.Execute(
            "tav", "",
            std::vector<std::string>{"merge"} + c.pieces + std::vector<std::string>{"-o", "OUT"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // No case may leave an output file, which also lets all the cases share one scratch folder
        // and the name OUT.
        EXPECT_FALSE(s.Exists("OUT"));
    }
    const Result usage = s.Execute("tav", "", {"merge"});
    // Naming no pieces is a usage error with status 2, unlike the status 1 of the wrong pieces
    // above.
    EXPECT_EQ(usage.status, 2);
}

TEST(TavBatch, UsageErrorsExitTwoAndWriteNothing) {
    Scratch s;
    AddBatchFiles(s);
    // A complete set of lists, so that in the cases built on it the added option is what gets
    // refused.
    const std::vector<std::string> lists = ListArgs(false);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"no run list", {"batch"}, "--run-list"},
        {"lists and run list", lists + std::vector<std::string>{"--run-list", "MULTFILE.TMP"},
         "either"},
        {"one list missing",
         {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils", "SOILS/SAND.SOL"},
         "all needed"},
        {"run list without kind", {"batch", "--run-list", "MULTFILE.TMP"}, "--kind"},
        {"pattern without a match",
         {"batch", "--plants", "PLANTS/GENERAL/*.XYZ", "--soils", "SOILS/SAND.SOL", "--climates",
          "CLIMATES/MONTHS/ACTUAL/OXFORD.CML"},
         "no file matches"},
        {"shard without -o", lists + std::vector<std::string>{"--shard", "1/2"}, "needs -o"},
        {"shard out of range", lists + std::vector<std::string>{"--shard", "3/2", "-o", "OUT"},
         "I/N"},
        {"shard not a number", lists + std::vector<std::string>{"--shard", "a/b", "-o", "OUT"},
         "I/N"},
        {"no jobs", lists + std::vector<std::string>{"--jobs", "0", "-o", "OUT"}, "--jobs"},
        {"json is one object", lists + std::vector<std::string>{"--format", "json", "-o", "OUT"},
         "--format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = s.Execute("tav", "", c.args);
        // Status 2 marks arguments that were refused before a run; a batch with failed runs ends
        // with 1.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(s.Exists("OUT"));
        // The sidecar is checked along with the output, since a shard writes both.
        EXPECT_FALSE(s.Exists("OUT.piece.json"));
    }
}

TEST(TavBatch, ShortRunListLinesAreRunsWithTheFilesTheyName) {
    Scratch s;
    // As in TAV: a line shorter than its fields names empty or short files, a blank line no run.
    s.Write("SHORT.TMP", "MAIZE.PLT\r\n   \r\nMAIZE.PLT     SAND.SOL\r\n" +
                             RunLine("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n");
    // The second field starts at column 15, so the five blanks after the nine characters of
    // MAIZE.PLT put SAND.SOL in the soil field.
    const Result r = s.Execute("tav", "", {"batch", "--run-list", "SHORT.TMP", "--kind", "1"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> rows = TextLines(r.out);
    // A header, one error row for each of the two short lines and 12 rows for the full run. The
    // blank line adds nothing, so the line after it is run 2.
    ASSERT_EQ(rows.size(), 1u + 2u + 12u);
    EXPECT_EQ(rows[1], "1,MAIZE.PLT,,,1,,,,,,,,error");
    EXPECT_EQ(rows[2], "2,MAIZE.PLT,SAND.SOL,,1,,,,,,,,error");
    // Only the start of the row is compared, which leaves the computed values out of this test.
    EXPECT_EQ(rows[3].rfind("3,MAIZE.PLT,SAND.SOL,OXFORD.CML,1,1,", 0), 0u);
    // One message for each short line; the full run adds none.
    EXPECT_EQ(TextLines(r.err).size(), 2u);
}

TEST(TavBatch, GlobPatternsAreExpandedSortedByName) {
    Scratch s;
    // [MS]* takes the plants whose names begin with M or S, which leaves out WHEAT.PLT.
    const Result globbed =
        s.Execute("tav", "",
                  {"batch", "--plants", "PLANTS/GENERAL/[MS]*.PLT", "--soils", "SOILS/SAND.SOL",
                   "--climates", "CLIMATES/MONTHS/ACTUAL/*.CML"});
    ASSERT_EQ(globbed.status, 0) << globbed.err;
    // The same files written out in name order. --plants is given twice here, so the test also
    // shows that a repeated option adds to its list.
    const Result listed = s.Execute(
        "tav", "",
        {"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT,PLANTS/GENERAL/SORGHUM.PLT", "--plants",
         "PLANTS/GENERAL/SOYBEAN.PLT", "--soils", "SOILS/SAND.SOL", "--climates",
         "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML,CLIMATES/MONTHS/ACTUAL/KUALALUM.CML,"
         "CLIMATES/MONTHS/ACTUAL/NIAMEY.CML,CLIMATES/MONTHS/ACTUAL/OXFORD.CML"});
    EXPECT_EQ(globbed.out, listed.out);
    // Three plants, one soil and four climates make 12 runs of 12 rows, 145 with the header.
    // Without this count, two equally short outputs would pass as equal.
    EXPECT_EQ(TextLines(globbed.out).size(), 1u + 3u * 4u * 12u);
}

}  // namespace
}  // namespace tav::e2e
