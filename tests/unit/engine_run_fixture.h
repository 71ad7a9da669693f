// A run context for engine step tests: the report in memory, a silent console, a fresh context.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/clock.h"
#include "common/console.h"
#include "common/text_out.h"
#include "tav/console/console_observer.h"
#include "tav/engine/engine.h"
#include "tav/engine/factors.h"
#include "tav/render/text/report_copy.h"
#include "tav/render/text/run_context.h"

namespace tav::testing {

struct EngineRun {
    EngineState e;
    ReportPages pages;  // the extracts' page counter of the batch output file
    ChainContext context;
    StringOut report{"\n"};
    ScriptInput input{{}};
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Declared before the console, so that it is closed after the console's last snapshot.
    std::unique_ptr<std::FILE, FileCloser> screenFileOwner{std::tmpfile()};
    std::FILE* screenFile = screenFileOwner.get();
    Console screen{input, screenFile, false, SystemClock()};
    ConsoleObserver observer{screen};
    RunContext run{context,    report,     &observer, "PLANTS/GENERAL/TEST.PLT",
                   "TEST.PLT", "TEST.SOL", "TEST.CML"};

    EngineRun() { LoadFactorNames(e); }
    ~EngineRun() = default;
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // Everything the console has shown so far, as plain-mode snapshots.
    std::string ScreenText() {
        screen.Flush();
        std::string out;
        std::rewind(screenFile);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, screenFile)) > 0) out.append(buf, n);
        std::fseek(screenFile, 0, SEEK_END);
        return out;
    }

    // Relationship f from its breakpoints and ratings (rows 1-10 and 11-20).
    void Relationship(int f, const std::vector<float>& xs, const std::vector<float>& ys) {
        for (int r = 1; r <= 20; ++r) e.T[f][r] = 0;
        int k = 1;
        for (float x : xs) e.T[f][k++] = x;
        k = 11;
        for (float y : ys) e.T[f][k++] = y;
    }
};

// A scratch working directory for the test's lifetime: the current directory moves there and back.
class ScratchDir {
  public:
    ScratchDir() : old_(std::filesystem::current_path()) {
        char tmpl[] = "/tmp/engine_test_XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void Write(const std::string& rel, const std::string& content) const {
        const std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(dir_ / rel); }

  private:
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

// A fixture file of tests/fixtures/engine/.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/engine/" + name,
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares text with tests/golden/engine/<name>; UPDATE_GOLDEN=1 in the environment writes it.
// Form feeds are shown as "<FF>" so that the golden files read well.
inline std::string CompareGolden(std::string text, const std::string& name) {
    for (std::size_t i; (i = text.find('\f')) != std::string::npos;) text.replace(i, 1, "<FF>");
    const std::string path = std::string(TAV_SOURCE_DIR) + "/tests/golden/engine/" + name;
    if (std::getenv("UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "golden file missing: " + path;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string want = s.str();
    if (want == text) return "";
    std::istringstream a(want), b(text);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb) return "differs in line ends";
        if (!ga || !gb || la != lb)
            return name + " line " + std::to_string(line) + ":\n  want: " + (ga ? la : "<end>") +
                   "\n  got:  " + (gb ? lb : "<end>");
    }
}

}  // namespace tav::testing
