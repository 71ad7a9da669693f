// Run lists (MULTFILE.TMP) as TAV's batch loop reads and runs them, on a copy of the sample
// working directory: every line is read, the summary page is made from it, and short lists are run
// to their end (a chain away, or an error report for a name that names no file). Whatever the list
// holds, no work file may be left behind beside the batch output file or the report file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/climate_kind.h"
#include "common/clock.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/files.h"
#include "formats/run_list.h"
#include "fuzz/fuzz_support.h"
#include "tav/console/batch_summary.h"
#include "tav/console/startup.h"
#include "tav/console/tav_state.h"
#include "tav/engine/factors.h"

namespace fs = std::filesystem;

namespace {

// Longer lists are read and summarised but not run, so that one input stays quick.
constexpr std::size_t kMaxRunsPerInput = 6;

// The sample working directory of the source tree (this file is fuzz/run_list_fuzz.cpp).
void CopySampleData() {
    const fs::path sample = fs::path(__FILE__).parent_path().parent_path() / "sample";
    tav::fuzz::ScratchDir();
    std::error_code ec;
    fs::copy(sample, ".", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy the sample data from %s: %s\n", sample.c_str(),
                     ec.message().c_str());
        std::abort();
    }
    // Printer lines would pile up in the scratch directory.
    ::setenv("TAV_PRINTER", "/dev/null", 1);
    ::setenv("TAV_CLOCK", "12-22-2026 10:30:00", 1);
}

// The lines that make runs: an empty or all-blank line is none.
std::size_t CountRunLines(const std::string& path) {
    std::size_t n = 0;
    for (const std::string& line : tav::ReadAllLines(path))
        if (!tav::IsBlankRunLine(line)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = (CopySampleData(), true);
    (void)once;
    tav::fuzz::Serve(tav::kRunListFile, data, size);
    std::remove("PHASE.DAT");
    std::remove("BATCH.OUT");

    // Reading: one entry per line that is not blank, names no longer than their 12-character
    // fields.
    const std::vector<tav::RunListEntry> list = tav::ReadRunList(tav::kRunListFile);
    const std::size_t lines = CountRunLines(tav::kRunListFile);
    if (list.size() != lines) std::abort();
    for (const tav::RunListEntry& r : list)
        if (r.plantName.size() > 12 || r.soilName.size() > 12 || r.climateName.size() > 12)
            std::abort();
    tav::ChainContext summaryContext;
    tav::BatchSummaryText(summaryContext, "Fuzz", "22-12-2026", "10:30:00",
                          tav::ReadAllLines(tav::kRunListFile));
    if (list.size() > kMaxRunsPerInput) return 0;

    // Running: a MULTITAV batch to a file or to the printer, or a phase sequence of one phase.
    static std::FILE* sink = std::fopen("/dev/null", "w");
    tav::ScriptInput in({"", "Fuzz"});
    tav::Clock& clock = tav::SystemClock();
    tav::Console screen(in, sink, false, clock);
    tav::ChainContext c;
    tav::SetClimateSlots(c, *tav::ClimateKindInfoOf(1), "");
    c.plantDirectory = "PLANTS/GENERAL/";
    const char* modes[] = {"FULL", "PREDICN", "LASTLINES"};
    c.reportMode = modes[size % 3];
    const bool phase = size % 5 == 0;
    if (phase) {
        c.phaseCount = 1;
    } else {
        c.batchFlag = "Y";
        c.phaseReturn = 999;
        if (size % 2 == 0) {
            c.outputToFile = "y";
            c.permanentOutputFile = "BATCH.OUT";
        }
    }
    c.NewPeriodHeadings();
    bool failed = false;
    try {
        tav::TavState st(c, screen, clock);
        tav::LoadFactorNames(st.engine);
        tav::RunBatch(st);
    } catch (const tav::ChainTo&) {
    } catch (const tav::FatalError&) {
        failed = true;
    }
    (void)failed;
    for (const char* work : {"TAV.OUT.NEW", "BATCH.OUT.NEW", "REQUEST.TMP.NEW"})
        if (tav::FileExists(work)) std::abort();
    return 0;
}
