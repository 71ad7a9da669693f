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

RunListEntry runListEntry(const std::string& line) {
    return {std::string(RunListField(line, 0)), std::string(RunListField(line, 1)),
            std::string(RunListField(line, 2))};
}

}  // namespace

std::vector<RunListEntry> ReadRunList(const std::string& path) {
    std::vector<RunListEntry> list;
    RunListFile runs(path);
    for (std::string line; runs.nextRun(line);) list.push_back(runListEntry(line));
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
    for (st.runIndex = 1; st.runIndex <= st.runCount(); ++st.runIndex) {
        if (!st.runList->nextRun(line))
            throw FatalError(std::string(kRunListFile) +
                             ": the run list became shorter during the batch (it ended after " +
                             std::to_string(st.runIndex - 1) + " of its " +
                             std::to_string(st.runCount()) + " runs)");
        RunListEntry entry = runListEntry(line);
        st.plantName = std::move(entry.plantName);
        st.soilName = std::move(entry.soilName);
        st.climateName = std::move(entry.climateName);
        if (c.reportMode != "PREDICN" && c.reportMode != "LASTLINES") c.reportMode = "FULL";
        screen.print("PLANT - " + st.plantName).zone();
        screen.print("SOIL - " + st.soilName).zone();
        screen.print("CLIMATE - " + st.climateName).endLine();
        c.reportFile = "TAV.OUT";
        RunPrediction(st);
    }
    FinishBatchOutput(st);
    if (st.batch()) {
        // Tell where the batch went before the main menu takes over the screen.
        screen.clear();
        screen.locate(10, 6);
        screen.print(BatchNotice(st.runCount(), ReportDestination(st), kScreenColumns - 6));
        screen.pause(2);
    }
    throw ChainTo{st.batch() ? "TORVADEX" : "PHASETAV"};
}

void RunTav(Console& screen, ChainContext& context) {
    TavState st(context, screen, systemClock());
    if (context.phaseCount <= 0) context.newPeriodHeadings();
    context.phaseReturn = context.phaseCount > 0 ? 1 : 0;
    st.engine.qf = 0;
    st.pages = ReportPages{};
    LoadFactorNames(st.engine);

    if (st.standalone()) RunStandalone(st);
    RunBatch(st);
}

}  // namespace tav
