// The map's files are made as work files and renamed into place: a file replaced keeps its
// permissions, and a map ended by a signal leaves none of its work files behind (every signal
// whose default ends the process removes them before it ends the map).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/map/map_fixture.h"

namespace tav::map::test {
namespace {

namespace fs = std::filesystem;
using e2e::Scratch;

// The names in `dir` and in the work folders of its sets (".PLANT.set-PID") that hold ".tmp-"
// (the work files) or are such a folder, and whether one of them holds data.
std::vector<std::string> WorkFiles(const std::string& dir, bool* written = nullptr) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        const std::string name = e.path().filename();
        if (name.find(".tmp-") == std::string::npos && name.find(".set-") == std::string::npos)
            continue;
        names.push_back(name);
        if (written && fs::file_size(e.path(), ec) > 0 && !ec) *written = true;
    }
    return names;
}

// The grid g/grid.json of `width` x `height` cells, each a climate of its own.
void WriteVariedGrid(const Scratch& s, int width, int height) {
    const ClimateInput base = LoadClimateInput(s.Path("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"));
    ClimateGrid g;
    g.width = width;
    g.height = height;
    g.climate = [base](int c, int r) -> std::optional<ClimateInput> {
        return VariedClimate(base, c, r);
    };
    WriteClimateGrid(s, "g", g);
}

TEST(MapSignals, AMapEndedByASignalLeavesNoWorkFile) {
    Scratch s;
    // One block of 256 x 256 cells: far more than the map does before it is stopped.
    WriteVariedGrid(s, 256, 256);
    const std::string program = std::string(TAV_BIN_DIR) + "/tav-map";
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
        const std::string out = "out-" + std::to_string(sig);
        const char* jobs = sig % 2 == 0 ? "1" : "2";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            e2e::DefaultSignalsForChild();
            if (::chdir(s.Dir().c_str()) != 0) ::_exit(127);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(program.c_str(), "tav-map", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil",
                    "SOILS/DEEPLOAM.SOL", "--grid", "g/grid.json", "-o", out.c_str(), "--jobs",
                    jobs, "--quiet", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Stopped once the map's work file is there (GDAL has written its header).
        bool writing = false;
        const int status = e2e::SignalWhenReady(
            pid,
            [&] {
                bool written = false;
                WorkFiles(s.Path(out), &written);
                return written;
            },
            sig, writing);
        ASSERT_TRUE(writing) << "the map never wrote its work file (signal " << sig << ")";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
        EXPECT_EQ(WorkFiles(s.Path(out)), std::vector<std::string>{}) << "signal " << sig;
        EXPECT_FALSE(s.Exists(out + "/MAIZE.tif")) << "signal " << sig;
    }
}

TEST(MapWorkFiles, AReplacedOutputKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    Scratch s;
    WriteVariedGrid(s, 3, 2);
    const std::vector<std::string> args = {"--plant", "PLANTS/GENERAL/MAIZE.PLT",
                                           "--soil",  "SOILS/DEEPLOAM.SOL",
                                           "--grid",  "g/grid.json",
                                           "-o",      "out",
                                           "--quiet"};
    const e2e::Result first = s.Execute("tav-map", "", args);
    ASSERT_EQ(first.status, 0) << RunDiff(first);
    const char* const outputs[] = {"out/MAIZE.tif", "out/MAIZE_best_ovlr.png",
                                   "out/MAIZE_best_start.png", "out/MAIZE_classes.csv"};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const char* f : outputs) {
        struct stat st {};
        ASSERT_EQ(::stat(s.Path(f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << f;
        ASSERT_EQ(::chmod(s.Path(f).c_str(), 0640), 0) << f;
    }
    const e2e::Result again = s.Execute("tav-map", "", args);
    ASSERT_EQ(again.status, 0) << RunDiff(again);
    for (const char* f : outputs) {
        struct stat st {};
        ASSERT_EQ(::stat(s.Path(f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << f;
    }
    EXPECT_EQ(WorkFiles(s.Path("out")), std::vector<std::string>{});
}

}  // namespace
}  // namespace tav::map::test
