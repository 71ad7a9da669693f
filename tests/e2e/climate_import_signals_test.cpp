// A climate import ended by a signal leaves none of its work files (NAME.NEW) behind: every signal
// whose default ends the program removes them before it ends the import.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;

// The work files below `dir`.
std::vector<std::string> NewFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->path().extension() == ".NEW") names.push_back(it->path().string());
    return names;
}

TEST(ClimateImportSignals, AnImportEndedByASignalLeavesNoWorkFile) {
    // Two thousand stations, each the sample's Des Moines under a name of its own: the import
    // stages them one by one, each flushed to the disk, for far longer than the test waits.
    std::ifstream sample(SourceDir() + "/sample/stations.csv");
    std::string header, row;
    std::getline(sample, header);
    std::vector<std::string> rows;
    while (rows.size() < 12 && std::getline(sample, row)) rows.push_back(row.substr(row.find(',')));
    ASSERT_EQ(rows.size(), 12u);
    std::ostringstream table;
    table << header << "\n";
    for (int station = 0; station < 2000; ++station) {
        char name[9];
        std::snprintf(name, sizeof name, "S%07d", station);
        for (const std::string& r : rows) table << name << r << "\n";
    }
    const std::string program = std::string(TAV_BIN_DIR) + "/climate";
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
        Scratch s;
        s.Write("t.csv", table.str());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            DefaultSignalsForChild();
            if (::chdir(s.Dir().c_str()) != 0) ::_exit(127);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(program.c_str(), "climate", "import", "t.csv", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ended once its first work files are there.
        bool staging = false;
        const int status = SignalWhenReady(
            pid, [&] { return NewFiles(s.Path("CLIMATES")).size() >= 2; }, sig, staging);
        ASSERT_TRUE(staging) << "the import never staged its files (signal " << sig << ")";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
        EXPECT_EQ(NewFiles(s.Path("CLIMATES")), std::vector<std::string>{}) << "signal " << sig;
    }
}

}  // namespace
}  // namespace tav::e2e
