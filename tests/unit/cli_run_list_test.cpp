// The command-line batch's run list read from a file: its runs streamed again in order, exactly
// as the first reading found them (read at once or in slices on threads), and a file that
// changes meanwhile is an error, not other runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "batch/thread_pool.h"
#include "common/errors.h"
#include "tav/cli/run_list.h"
#include "tests/unit/scratch_folder.h"

namespace fs = std::filesystem;

namespace tav::cli {
namespace {

class CliRunList : public ScratchFolder {
  protected:
    static std::string Line(const std::string& p, const std::string& s, const std::string& c) {
        std::string l = p;
        l.resize(14, ' ');
        l += s;
        l.resize(28, ' ');
        return l + c;
    }
    // Each run's plant, soil and climate names, as the cursor gives them.
    static std::vector<std::string> RunsOf(const RunList& list) {
        std::vector<std::string> runs;
        RunList::Cursor cursor(list);
        PredictionFiles f;
        for (long long r = 0; r < list.Size(); ++r) {
            list.FilesOf(cursor.Next(), f);
            runs.push_back(f.plantName + "|" + f.soilName + "|" + f.climateName);
        }
        return runs;
    }
};

TEST_F(CliRunList, TheCursorGivesEveryRunInOrderWhateverTheLineEnds) {
    // Plants and soils kept for several lines, climates in turn, a name seen again later, short
    // and blank lines.
    const std::vector<std::string> lines = {Line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML"),
                                            Line("MAIZE.PLT", "SAND.SOL", "NIAMEY.CML"),
                                            "   ",
                                            Line("MAIZE.PLT", "LOAM.SOL", "OXFORD.CML"),
                                            Line("WHEAT.PLT", "SAND.SOL", "KANO.CML"),
                                            Line("MAIZE.PLT", "LOAM.SOL", "NIAMEY.CML"),
                                            "MAIZE.PLT",
                                            ""};
    const std::vector<std::string> expected = {
        "MAIZE.PLT|SAND.SOL|OXFORD.CML", "MAIZE.PLT|SAND.SOL|NIAMEY.CML",
        "MAIZE.PLT|LOAM.SOL|OXFORD.CML", "WHEAT.PLT|SAND.SOL|KANO.CML",
        "MAIZE.PLT|LOAM.SOL|NIAMEY.CML", "MAIZE.PLT||"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + end;
        Write("RUNS.TMP", bytes);
        const RunList list = RunList::Read(Path("RUNS.TMP"), "PLANTS/GENERAL", 1);
        EXPECT_EQ(list.Size(), 6);
        EXPECT_EQ(RunsOf(list), expected);
        // Each distinct file once; two cursors read independently.
        EXPECT_EQ(list.Plants().size(), 2u);
        EXPECT_EQ(list.Soils().size(), 3u);
        EXPECT_EQ(list.Climates().size(), 4u);
        EXPECT_EQ(RunsOf(list), expected);
    }
}

TEST_F(CliRunList, AFileThatChangesAfterItWasReadIsAnError) {
    const std::string first = Line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n" +
                              Line("MAIZE.PLT", "SAND.SOL", "NIAMEY.CML") + "\r\n";
    const std::vector<std::string> changes = {
        Line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n" +
            Line("MAIZE.PLT", "SAND.SOL", "OTHER.CML") + "\r\n",  // a file it did not name
        Line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n",     // fewer runs
    };
    for (const std::string& changed : changes) {
        Write("RUNS.TMP", first);
        const RunList list = RunList::Read(Path("RUNS.TMP"), "PLANTS/GENERAL", 1);
        Write("RUNS.TMP", changed);
        RunList::Cursor cursor(list);
        cursor.Next();
        try {
            cursor.Next();
            ADD_FAILURE() << "no error for " << changed;
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("RUNS.TMP: the run list changed"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(CliRunList, OnlyARegularFileIsRead) {
    // A FIFO could be read only once, and opening it would wait for a writer.
    ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
    fs::create_directories(Path("DIR"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FIFO", "it is a FIFO, not a regular file"},
        {"DIR", "it is a directory, not a file"},
        {"MISSING", "No such file or directory"},
    };
    for (const auto& [name, why] : cases) {
        try {
            RunList::Read(Path(name), "PLANTS/GENERAL", 1);
            ADD_FAILURE() << name;
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot open " + Path(name) + ": " + why);
        }
    }
}

// A long list read in slices on a pool's threads gives what one reading gives: the same runs, the
// same files in the same order (each told once, in index order), whatever the line ends, blank
// lines, a line longer than the look-around at a slice's edge, a name first met in a late slice,
// a last line without its end, and however the slices fall.
TEST_F(CliRunList, AListReadInSlicesOnThreadsIsTheListReadOnce) {
    std::mt19937 random(20261222);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Case {
        const char* what;
        std::vector<std::string> ends;  // each line ends with one of these, at random
        bool lastLineEnded;
    };
    const std::vector<Case> cases = {
        {"CR LF", {"\r\n"}, true},
        {"LF", {"\n"}, true},
        {"CR alone", {"\r"}, true},
        {"mixed, last line unended", {"\r\n", "\n", "\r"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (int i = 0; bytes.size() < 700u * 1024; ++i) {
            std::string l;
            if (pick(40) == 0) {
                l = std::string(static_cast<std::size_t>(pick(3)), ' ');  // no run
            } else {
                // Plants kept for long stretches, soils for short ones, climates at random; a
                // plant named only near the end.
                const std::string plant = bytes.size() > 650u * 1024
                                              ? "LATE.PLT"
                                              : "P" + std::to_string(i / 900) + ".PLT";
                l = Line(plant, "S" + std::to_string(i / 30 % 7) + ".SOL",
                         "C" + std::to_string(pick(50)) + ".CML");
                if (pick(500) == 0) l += std::string(9000, 'x');  // beyond the look-around
            }
            bytes += l + c.ends[static_cast<std::size_t>(pick(static_cast<int>(c.ends.size())))];
        }
        if (!c.lastLineEnded) bytes += Line("END.PLT", "S0.SOL", "C0.CML");
        Write("RUNS.TMP", bytes);

        std::vector<std::string> toldOnce[3];
        const RunList::NewFile tellOnce = [&](int k, const PredictionFiles& f) {
            toldOnce[k].push_back(f.plantPath + f.soilPath + f.climatePath);
        };
        const RunList once = RunList::Read(Path("RUNS.TMP"), "PLANTS/GENERAL", 1, &tellOnce);
        const std::vector<std::string> runs = RunsOf(once);
        ASSERT_GT(once.Size(), 10000);
        for (const int threads : {1, 2, 5, 8, 13}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            batch::ThreadPool pool(threads);
            pool.StartTasks();
            std::vector<std::string> told[3];
            const RunList::NewFile tell = [&](int k, const PredictionFiles& f) {
                told[k].push_back(f.plantPath + f.soilPath + f.climatePath);
            };
            const RunList sliced =
                RunList::Read(Path("RUNS.TMP"), "PLANTS/GENERAL", 1, &tell, &pool);
            pool.FinishTasks();
            EXPECT_EQ(sliced.Size(), once.Size());
            EXPECT_EQ(RunsOf(sliced), runs);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(told[k], toldOnce[k]) << "kind " << k;
        }
    }
}

}  // namespace
}  // namespace tav::cli
