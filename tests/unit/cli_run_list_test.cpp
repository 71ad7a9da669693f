// The command-line batch's run list read from a file: its runs streamed again in order, exactly
// as the first reading found them, and a file that changes meanwhile is an error, not other runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "tav/cli/run_list.h"
#include "tests/unit/scratch_folder.h"

namespace fs = std::filesystem;

namespace tav::cli {
namespace {

class CliRunList : public ScratchFolder {
  protected:
    static std::string line(const std::string& p, const std::string& s, const std::string& c) {
        std::string l = p;
        l.resize(14, ' ');
        l += s;
        l.resize(28, ' ');
        return l + c;
    }
    // Each run's plant, soil and climate names, as the cursor gives them.
    static std::vector<std::string> runsOf(const RunList& list) {
        std::vector<std::string> runs;
        RunList::Cursor cursor(list);
        PredictionFiles f;
        for (long long r = 0; r < list.size(); ++r) {
            list.filesOf(cursor.next(), f);
            runs.push_back(f.plantName + "|" + f.soilName + "|" + f.climateName);
        }
        return runs;
    }
};

TEST_F(CliRunList, TheCursorGivesEveryRunInOrderWhateverTheLineEnds) {
    // Plants and soils kept for several lines, climates in turn, a name seen again later, short
    // and blank lines.
    const std::vector<std::string> lines = {line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML"),
                                            line("MAIZE.PLT", "SAND.SOL", "NIAMEY.CML"),
                                            "   ",
                                            line("MAIZE.PLT", "LOAM.SOL", "OXFORD.CML"),
                                            line("WHEAT.PLT", "SAND.SOL", "KANO.CML"),
                                            line("MAIZE.PLT", "LOAM.SOL", "NIAMEY.CML"),
                                            "MAIZE.PLT",
                                            ""};
    const std::vector<std::string> expected = {
        "MAIZE.PLT|SAND.SOL|OXFORD.CML", "MAIZE.PLT|SAND.SOL|NIAMEY.CML",
        "MAIZE.PLT|LOAM.SOL|OXFORD.CML", "WHEAT.PLT|SAND.SOL|KANO.CML",
        "MAIZE.PLT|LOAM.SOL|NIAMEY.CML", "MAIZE.PLT||"};
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + end;
        write("RUNS.TMP", bytes);
        const RunList list = RunList::Read(path("RUNS.TMP"), "PLANTS/GENERAL", 1);
        EXPECT_EQ(list.size(), 6);
        EXPECT_EQ(runsOf(list), expected);
        // Each distinct file once; two cursors read independently.
        EXPECT_EQ(list.plants().size(), 2u);
        EXPECT_EQ(list.soils().size(), 3u);
        EXPECT_EQ(list.climates().size(), 4u);
        EXPECT_EQ(runsOf(list), expected);
    }
}

TEST_F(CliRunList, AFileThatChangesAfterItWasReadIsAnError) {
    const std::string first = line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n" +
                              line("MAIZE.PLT", "SAND.SOL", "NIAMEY.CML") + "\r\n";
    const std::vector<std::string> changes = {
        line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n" +
            line("MAIZE.PLT", "SAND.SOL", "OTHER.CML") + "\r\n",  // a file it did not name
        line("MAIZE.PLT", "SAND.SOL", "OXFORD.CML") + "\r\n",     // fewer runs
    };
    for (const std::string& changed : changes) {
        write("RUNS.TMP", first);
        const RunList list = RunList::Read(path("RUNS.TMP"), "PLANTS/GENERAL", 1);
        write("RUNS.TMP", changed);
        RunList::Cursor cursor(list);
        cursor.next();
        try {
            cursor.next();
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
    ASSERT_EQ(::mkfifo(path("FIFO").c_str(), 0600), 0);
    fs::create_directories(path("DIR"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FIFO", "it is a FIFO, not a regular file"},
        {"DIR", "it is a directory, not a file"},
        {"MISSING", "No such file or directory"},
    };
    for (const auto& [name, why] : cases) {
        try {
            RunList::Read(path(name), "PLANTS/GENERAL", 1);
            ADD_FAILURE() << name;
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot open " + path(name) + ": " + why);
        }
    }
}

}  // namespace
}  // namespace tav::cli
