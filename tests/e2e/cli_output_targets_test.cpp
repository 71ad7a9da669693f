// Where the command line's results go when the place is not a plain new file: an existing FIFO or
// device named with -o is written to (never replaced by a file), a read-only file or one of the
// run's own inputs is refused, a write that fails part way through a batch ends with one line and
// status 1 for every number of jobs, and an interrupted batch leaves no work file.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

const std::vector<std::string> kPredict = {"predict",
                                           "--plant",
                                           "PLANTS/GENERAL/MAIZE.PLT",
                                           "--soil",
                                           "SOILS/DEEPLOAM.SOL",
                                           "--climate",
                                           "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Everything a non-blocking reader can take from `fd` now.
std::string Drain(int fd) {
    std::string bytes;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    return bytes;
}

TEST(TavOutputTarget, AFifoNamedWithOIsWrittenToAndStaysAFifo) {
    Scratch s;
    const std::string fifo = s.Path("results.pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A reader is there first, so the program's open for writing does not wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Result toStdout = s.Execute("tav", "", With(kPredict, {"--format", "json"}));
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;

    const Result toFifo = s.Execute("tav", "", With(kPredict, {"--format", "json", "-o", fifo}));
    const std::string got = Drain(reader);
    ::close(reader);

    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced by a file";
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_EQ(got, toStdout.out);
    EXPECT_EQ(toFifo.out, "");
}

TEST(TavOutputTarget, ADeviceNamedWithOIsNeverReplaced) {
    // /dev/null itself: as the user running the tests may be root, a program that renamed a work
    // file over it would break the machine, so the test uses a copy of the device node when it
    // may make one, and otherwise the real /dev/null only if it cannot be replaced.
    Scratch s;
    std::string device = s.Path("null.dev");
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        if (::access("/dev", W_OK) == 0) GTEST_SKIP() << "cannot make a device node";
        device = "/dev/null";
    }
    for (const std::vector<std::string>& args :
         {With(kPredict, {"-o", device}),
          std::vector<std::string>{"batch", "--plants", "PLANTS/GENERAL/MAIZE.PLT", "--soils",
                                   "SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL", "--climates",
                                   "CLIMATES/MONTHS/ACTUAL/OXFORD.CML", "-o", device}}) {
        const Result r = s.Execute("tav", "", args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        struct stat st {};
        ASSERT_EQ(::lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << args[0] << " replaced the device by a file";
    }
}

TEST(TavOutputTarget, AFullDiskEndsTheBatchWithOneLineAndStatusOneForEveryJobCount) {
    Scratch s;
    // A private copy of /dev/full when one may be made; the shell only opens it for writing.
    std::string full = s.Path("full.dev");
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) full = "/dev/full";
    if (::access(full.c_str(), W_OK) != 0) GTEST_SKIP() << "no full device";
    // Enough text for several of the writer's blocks, so the write fails while workers run.
    const std::string batch = std::string(TAV_BIN_DIR) +
                              "/tav batch --plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' "
                              "--climates 'CLIMATES/*/*/*.C[MTW][LV]' --format text";
    for (const char* jobs : {"1", "4"}) {
        const std::string err = s.Path(std::string("err-") + jobs);
        const std::string command = "cd '" + s.Dir() + "' && " + batch + " --jobs " + jobs +
                                    " > '" + full + "' 2> '" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "--jobs " << jobs << " was killed by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "--jobs " << jobs;
        EXPECT_EQ(s.Read(std::string("err-") + jobs),
                  "tav: standard output: cannot write: No space left on device\n")
            << "--jobs " << jobs;
    }
}

TEST(TavOutputTarget, AnOutputOverAReadOnlyFileOrAnInputOfTheRunIsRefusedBeforeAnythingIsWritten) {
    const std::vector<std::string> batch = {"batch",
                                            "--plants",
                                            "PLANTS/GENERAL/MAIZE.PLT",
                                            "--soils",
                                            "SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL",
                                            "--climates",
                                            "CLIMATES/MONTHS/ACTUAL/OXFORD.CML"};
    const std::vector<std::string> runList = {"batch", "--run-list", "RUNS.TMP", "--kind", "CML"};
    struct Case {
        std::vector<std::string> args;
        std::string target;  // the file -o names, relative to the scratch directory
        std::string message;
    };
    const std::string input = ": it is one of the run's input files\n";
    const std::vector<Case> cases = {
        {With(kPredict, {"-o", "PLANTS/GENERAL/MAIZE.PLT"}), "PLANTS/GENERAL/MAIZE.PLT",
         "tav: cannot replace PLANTS/GENERAL/MAIZE.PLT" + input},
        {With(kPredict, {"-o", "./SOILS/../SOILS/DEEPLOAM.SOL"}), "SOILS/DEEPLOAM.SOL",
         "tav: cannot replace ./SOILS/../SOILS/DEEPLOAM.SOL" + input},
        {With(kPredict, {"-o", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"}),
         "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML",
         "tav: cannot replace CLIMATES/MONTHS/ACTUAL/DESMOINE.CML" + input},
        {With(batch, {"-o", "SOILS/SAND.SOL"}), "SOILS/SAND.SOL",
         "tav: cannot replace SOILS/SAND.SOL" + input},
        {With(runList, {"-o", "RUNS.TMP"}), "RUNS.TMP", "tav: cannot replace RUNS.TMP" + input},
        {With(kPredict, {"-o", "kept.txt"}), "kept.txt",
         "tav: cannot replace kept.txt: it is read-only\n"},
        {With(batch, {"-o", "kept.txt"}), "kept.txt",
         "tav: cannot replace kept.txt: it is read-only\n"},
        // A shard whose sidecar could not be written would leave a piece that merges nowhere.
        {With(batch, {"--shard", "1/2", "-o", "piece.csv"}), "piece.csv.piece.json",
         "tav: cannot replace piece.csv.piece.json: it is read-only\n"},
    };
    for (const Case& c : cases) {
        Scratch s;
        s.Write("RUNS.TMP", "MAIZE.PLT     DEEPLOAM.SOL  OXFORD.CML\n");
        s.Write("kept.txt", "kept\n");
        ASSERT_EQ(::chmod(s.Path("kept.txt").c_str(), 0444), 0);
        s.Write("piece.csv.piece.json", "kept\n");
        ASSERT_EQ(::chmod(s.Path("piece.csv.piece.json").c_str(), 0444), 0);
        const std::string before = s.Read(c.target);
        const Result r = s.Execute("tav", "", c.args);
        EXPECT_EQ(r.status, 1) << c.target;
        EXPECT_EQ(r.err, c.message) << c.target;
        EXPECT_EQ(r.out, "") << c.target;
        EXPECT_EQ(s.Read(c.target), before) << c.target << " was written";
        EXPECT_FALSE(s.Exists("piece.csv")) << c.target;
        const std::string dir = s.Dir();
        DIR* d = ::opendir(dir.c_str());
        ASSERT_NE(d, nullptr);
        while (const dirent* e = ::readdir(d))
            EXPECT_EQ(std::string(e->d_name).find(".tmp-"), std::string::npos)
                << c.target << ": " << e->d_name << " left";
        ::closedir(d);
    }
}

TEST(TavOutputTarget, AFileReplacedWithOKeepsItsPermissions) {
    Scratch s;
    s.Write("mine.txt", "old\n");
    ASSERT_EQ(::chmod(s.Path("mine.txt").c_str(), 0600), 0);
    const Result r = s.Execute("tav", "", With(kPredict, {"--format", "json", "-o", "mine.txt"}));
    ASSERT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat(s.Path("mine.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(s.Read("mine.txt"), "old\n");
}

// The names in the scratch directory that start with `prefix`.
std::vector<std::string> NamesStarting(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d))
        if (std::string(e->d_name).rfind(prefix, 0) == 0) names.emplace_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}
std::vector<std::string> NamesStarting(const Scratch& s, const std::string& prefix) {
    return NamesStarting(s.Dir(), prefix);
}

TEST(TavOutputTarget, AnInterruptedBatchLeavesNoWorkFile) {
    // A batch far too long to end by itself in the test: every soil many times over.
    std::string soils;
    for (int i = 0; i < 300; ++i) soils += (i ? "," : "") + std::string("SOILS/*.SOL");
    const std::string program = std::string(TAV_BIN_DIR) + "/tav";
    // One text file, and an HTML index whose runs each get a page of their own in a folder.
    struct Mode {
        std::vector<std::string> args;
        std::string output, pagesDir;
    };
    const Mode modes[] = {
        {{"--format", "text", "-o", "big.txt"}, "big.txt", ""},
        {{"--format", "html", "--html-sections", "pages", "-o", "big.html"},
         "big.html",
         "big_runs"},
    };
    for (const Mode& mode : modes) {
        // Every signal whose default ends the process, on one thread and on several.
        for (const int sig :
             {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2}) {
            Scratch s;
            const char* jobs = sig % 2 == 0 ? "1" : "3";
            std::vector<std::string> args = {
                "tav",     "batch", "--plants",   "PLANTS/GENERAL/*.PLT",
                "--soils", soils,   "--climates", "CLIMATES/*/*/*.C[MTW][LV]",
                "--jobs",  jobs,    "--quiet"};
            args.insert(args.end(), mode.args.begin(), mode.args.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                tav::e2e::DefaultSignalsForChild();
                if (::chdir(s.Dir().c_str()) != 0) ::_exit(127);
                const int quiet = ::open("/dev/null", O_WRONLY);
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
                ::execv(program.c_str(), argv.data());
                ::_exit(127);
            }
            // Interrupted once its work file holds the first written block, or once the first
            // run's pages are written.
            bool writing = false;
            for (int wait = 0; wait < 10000 && !writing; ++wait) {
                if (!mode.pagesDir.empty()) {
                    writing = NamesStarting(s.Path(mode.pagesDir), "run-").size() >= 2;
                } else {
                    for (const std::string& name : NamesStarting(s, mode.output + ".tmp-")) {
                        struct stat st {};
                        if (::stat(s.Path(name).c_str(), &st) == 0 && st.st_size > 0)
                            writing = true;
                    }
                }
                if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::kill(pid, sig);
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(writing) << "the batch never wrote its work file";
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
            if (mode.pagesDir.empty()) {
                EXPECT_EQ(NamesStarting(s, mode.output), std::vector<std::string>{})
                    << "signal " << sig;
            } else {
                // No index nor its work file; the folder keeps whole pages, never a work file.
                EXPECT_EQ(NamesStarting(s, mode.output), std::vector<std::string>{})
                    << "signal " << sig;
                for (const std::string& name : NamesStarting(s.Path(mode.pagesDir), ""))
                    EXPECT_EQ(name.find(".tmp"), std::string::npos)
                        << name << " left by signal " << sig;
            }
        }
    }
}

TEST(TavOutputTarget, HugeJobCountsGiveTheSameBytesAndAZeroIsRefusedPlainly) {
    Scratch s;
    const std::vector<std::string> batch = {
        "batch",       "--plants",   "PLANTS/GENERAL/*.PLT",    "--soils",
        "SOILS/*.SOL", "--climates", "CLIMATES/MONTHS/*/*.CML", "--quiet"};
    const Result one = s.Execute("tav", "", With(batch, {"--jobs", "1"}));
    ASSERT_EQ(one.status, 0) << one.err;
    for (const char* jobs : {"5000", "2147483647"}) {
        const Result many = s.Execute("tav", "", With(batch, {"--jobs", jobs}));
        EXPECT_EQ(many.status, 0) << jobs << ": " << many.err;
        EXPECT_EQ(many.out, one.out) << jobs;
    }
    // Threads the system cannot start (little address space for their stacks) leave the work to
    // those that did start. Sanitizer builds reserve far more address space than any limit here.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const std::string command = "cd '" + s.Dir() + "' && ulimit -v 150000 && '" + TAV_BIN_DIR +
                                "/tav' batch --plants 'PLANTS/GENERAL/*.PLT' --soils "
                                "'SOILS/*.SOL' --climates 'CLIMATES/MONTHS/*/*.CML' --quiet "
                                "--jobs 1024 -o limited.csv 2> limited.err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << s.Read("limited.err");
    EXPECT_EQ(s.Read("limited.csv"), one.out);
#endif
    const Result zero = s.Execute("tav", "", With(batch, {"--jobs", "0"}));
    EXPECT_EQ(zero.status, 2);
    EXPECT_EQ(
        zero.err,
        "tav batch: --jobs: give a whole number of 1 or more, not 0 (see tav batch --help)\n");
}

}  // namespace
}  // namespace tav::e2e
