#include "tav/console/startup.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "formats/run_list.h"
#include "tav/console/batch_summary.h"
#include "tav/console/dialogue.h"
#include "tav/console/report_notice.h"
#include "tav/console/run_prediction.h"
#include "tav/engine/factors.h"

namespace tav {

namespace {

RunListEntry ParseRunListEntry(const std::string& line) {
    return {std::string(RunListField(line, 0)), std::string(RunListField(line, 1)),
            std::string(RunListField(line, 2))};
}

}  // namespace

std::vector<RunListEntry> ReadRunList(const std::string& path) {
    std::vector<RunListEntry> list;
    RunListFile runs(path);
    for (std::string line; runs.NextRun(line);) list.push_back(ParseRunListEntry(line));
    return list;
}

void RunBatch(TavState& st) {
    ChainContext& c = st.context;
    Console& screen = st.screen;
    PrintBatchSummary(st);

    // Every line is one run; a phase sequence needs one result per phase, so nothing is skipped.
    // The run list is read one run at a time: the batch holds the lock, so no program of the suite
    // changes it meanwhile, and the open file stays the one counted even if it is replaced.
    std::string line;
    for (st.runIndex = 1; st.runIndex <= st.RunTotal(); ++st.runIndex) {
        if (!st.runList->NextRun(line))
            throw FatalError(std::string(kRunListFile) +
                             ": the run list became shorter during the batch (it ended after " +
                             std::to_string(st.runIndex - 1) + " of its " +
                             std::to_string(st.RunTotal()) + " runs)");
        RunListEntry entry = ParseRunListEntry(line);
        st.plantName = std::move(entry.plantName);
        st.soilName = std::move(entry.soilName);
        st.climateName = std::move(entry.climateName);
        if (c.reportMode != "PREDICN" && c.reportMode != "LASTLINES") c.reportMode = "FULL";
        screen.Print("PLANT - " + st.plantName).Zone();
        screen.Print("SOIL - " + st.soilName).Zone();
        screen.Print("CLIMATE - " + st.climateName).EndLine();
        c.reportFile = "TAV.OUT";
        RunPrediction(st);
    }
    FinishBatchOutput(st);
    if (st.Batch()) {
        // Tell where the batch went before the main menu takes over the screen.
        screen.Clear();
        screen.Locate(10, 6);
        screen.Print(BatchNotice(st.RunTotal(), ReportDestination(st), kScreenColumns - 6));
        screen.Pause(2);
    }
    throw ChainTo{st.Batch() ? "TORVADEX" : "PHASETAV"};
}

void RunTav(Console& screen, ChainContext& context) {
    TavState st(context, screen, SystemClock());
    if (context.phaseCount <= 0) context.NewPeriodHeadings();
    context.phaseReturn = context.phaseCount > 0 ? 1 : 0;
    st.engine.qf = 0;
    st.pages = ReportPages{};
    LoadFactorNames(st.engine);

    if (st.Standalone()) RunStandalone(st);
    RunBatch(st);
}

}  // namespace tav
