// TAV's program-wide state: the engine's state, the run-control items of the dialogue and the
// batch loop, and the context handed over by a chain. One TavState per TAV program.
#pragma once

#include <optional>
#include <string>

#include "common/chain_context.h"
#include "common/clock.h"
#include "common/console.h"
#include "common/file_lock.h"
#include "common/printer.h"
#include "common/text_out.h"
#include "formats/run_list.h"
#include "tav/engine/engine_state.h"
#include "tav/engine/input_cache.h"
#include "tav/render/text/report_copy.h"

namespace tav {

// One line of the run list: the three file names, trailing blanks removed.
struct RunListEntry {
    std::string plantName;
    std::string soilName;
    std::string climateName;
};

// The printer line width of TAV's reports (condensed print).
inline constexpr int kTavPrinterWidth = 150;

struct TavState {
    TavState(ChainContext& c, Console& s, Clock& k) : context(c), screen(s), clock(k) {}

    ChainContext& context;
    Console& screen;
    Clock& clock;
    EngineState engine;
    // The page counter of the last-lines extracts in the batch output file.
    ReportPages pages;
    // The data files of a batch or a phase sequence, each read once (a standalone run reads its
    // files afresh: they may have changed while TAV waited at its menu).
    InputCache inputs;
    // Held by a batch or a phase sequence from its summary page to its last run, so that a second
    // one in the same directory waits instead of sharing TAV.OUT and REQUEST.TMP.
    std::optional<FileLock> batchLock;
    Printer printer{kTavPrinterWidth};

    // The data files of the current run (no trailing blanks).
    std::string plantName;
    std::string soilName;
    std::string climateName;

    // Where the standalone dialogue stands: 1 plant to be chosen, 2 soil, 3 climate, 4 all chosen
    // and no run made yet, 5 at least one run made (or the options menu reached).
    int setupStage = 1;
    int plantChanged = 0;
    int soilChanged = 0;
    int climateChanged = 0;
    std::string userName;
    // Where the last standalone run's report went, shown once on the options screen after it.
    std::string reportNotice;

    // The batch's run list, open from its summary page to its last run and read one run at a time;
    // the number of runs in it; runIndex counts from 1 (0 outside the batch loop).
    std::optional<RunListFile> runList;
    int runTotal = 0;
    int runIndex = 0;
    // A run's report while it is made, when it only feeds the printer or the batch output file
    // (reused from run to run).
    StringOut scratchReport{"\r\n"};
    // In the batch loop: the report file and its work file were removed at a run's end, and no
    // run of the loop makes them again.
    bool reportFileRemoved = false;

    // The chooser's current listing: 1 plant, 2 soil, 3 climate, and its Catalogue.
    int listingKind = 0;
    std::string cataloguePath;

    bool Batch() const { return context.batchFlag == "Y"; }
    bool ToFile() const { return context.outputToFile == "y"; }
    bool PhaseSequence() const { return context.phaseCount > 0; }
    bool Standalone() const { return !Batch() && !PhaseSequence(); }
    int RunTotal() const { return runTotal; }
};

}  // namespace tav
