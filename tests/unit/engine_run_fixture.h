// A run context for engine step tests: the report in memory, a silent console, a fresh context.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/clock.h"
#include "common/console.h"
#include "common/text_out.h"
#include "tav/engine/engine.h"
#include "tav/engine/factors.h"

namespace tav::testing {

struct EngineRun {
    EngineState e;
    ChainContext context;
    StringOut report{"\n"};
    ScriptInput input{{}};
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Declared before the console, so that it is closed after the console's last snapshot.
    std::unique_ptr<std::FILE, FileCloser> screenFileOwner{std::tmpfile()};
    std::FILE* screenFile = screenFileOwner.get();
    Console screen{input, screenFile, false, systemClock()};
    RunContext run{context,    report,     screen,    "PLANTS/GENERAL/TEST.PLT",
                   "TEST.PLT", "TEST.SOL", "TEST.CML"};

    EngineRun() { LoadFactorNames(e); }
    ~EngineRun() = default;
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // Everything the console has shown so far, as plain-mode snapshots.
    std::string screenText() {
        screen.flush();
        std::string out;
        std::rewind(screenFile);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, screenFile)) > 0) out.append(buf, n);
        std::fseek(screenFile, 0, SEEK_END);
        return out;
    }

    // Relationship f from its breakpoints and ratings (rows 1-10 and 11-20).
    void relationship(int f, const std::vector<float>& xs, const std::vector<float>& ys) {
        for (int r = 1; r <= 20; ++r) e.T[f][r] = 0;
        int k = 1;
        for (float x : xs) e.T[f][k++] = x;
        k = 11;
        for (float y : ys) e.T[f][k++] = y;
    }
};

}  // namespace tav::testing
