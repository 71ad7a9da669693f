/*
 * Sets up the state of a session and works through the run list. RunTav prepares the phase fields
 * and the engine, calls RunStandalone first in a standalone session, and relies on RunBatch to
 * make one prediction per list entry. RunBatch finishes the batch output and leaves by throwing
 * ChainTo rather than returning. The runs share one engine state, so values can carry over from
 * one to the next.
 */
#include "tav/shell/startup.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tav/engine/factors.h"
#include "tav/shell/batch_summary.h"
#include "tav/shell/dialogue.h"
#include "tav/shell/report_notice.h"
#include "tav/shell/run_list_file.h"
#include "tav/shell/run_prediction.h"

namespace tav {

std::vector<RunListEntry> ReadRunList(const std::string& path) {
    std::vector<RunListEntry> list;
    // The names start at columns 1, 15 and 29 and are twelve wide, so two columns separate
    // neighbours.
    for (const std::string& line : ReadRunLines(path))
        list.push_back({trimRight(midText(line, 1, 12)), trimRight(midText(line, 15, 12)),
                        trimRight(midText(line, 29, 12))});
    return list;
}

void RunBatch(TavState& st) {
    ChainContext& c = st.context;
    Console& screen = st.screen;
    PrintBatchSummary(st);
    st.runList = ReadRunList(kRunListFile);

    // Every line is one run; a phase sequence needs one result per phase, so nothing is skipped.
    for (st.runIndex = 1; st.runIndex <= st.runCount(); ++st.runIndex) {
        // runIndex counts from 1, as EndRun compares it with runCount() to spot the last run.
        const RunListEntry& entry = st.runList[static_cast<std::size_t>(st.runIndex - 1)];
        st.plantName = entry.plantName;
        st.soilName = entry.soilName;
        st.climateName = entry.climateName;
        // START becomes FULL here, so RunPrediction prints no report header for these runs.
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
    st.engine.lastLinesCount = 0;
    LoadFactorNames(st.engine);

    if (st.standalone()) RunStandalone(st);
    RunBatch(st);
}

}  // namespace tav
