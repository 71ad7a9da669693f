#include "tav/console/batch_summary.h"

#include "common/files.h"
#include "common/number_format.h"
#include "common/text_out.h"
#include "formats/run_list.h"
#include "tav/console/report_file.h"
#include "tav/console/user_name.h"

namespace tav {

namespace {

// Writes the page with the run-list lines that `nextRun` gives one by one; returns their number.
template <typename NextRun>
int writeSummary(TextOut& out, const ChainContext& c, const std::string& userName,
                 const std::string& date, const std::string& time, NextRun&& nextRun) {
    const std::string title =
        std::string("PROGRAM:  ") + (c.phaseCount > 0 ? "PHASETAV" : "MULTITAV");
    out.print(title).tab(70).print("This was run on " + date + " at " + time).endLine();
    out.print("-------------").tab(83).print("by " + userName).endLine();
    for (int i = 0; i < 6; ++i) out.endLine();
    out.tab(20).print("               " + title + " PREDICTION ").endLine();
    out.endLine();
    out.tab(20)
        .print("  Plant files              Soil files               Climate files")
        .endLine();
    out.endLine();
    int runs = 0;
    std::string line;
    while (nextRun(line)) {
        out.tab(22).print(midText(line, 1, 12));
        out.tab(47).print(midText(line, 15, 12));
        out.tab(72).print(midText(line, 29, 12)).endLine();
        ++runs;
    }
    out.endLine();
    out.formFeedLine();
    return runs;
}

}  // namespace

std::string batchSummaryText(const ChainContext& c, const std::string& userName,
                             const std::string& date, const std::string& time,
                             const std::vector<std::string>& runList) {
    StringOut out("\r\n");
    std::size_t next = 0;
    writeSummary(out, c, userName, date, time, [&](std::string& line) {
        if (next == runList.size()) return false;
        line = runList[next++];
        return true;
    });
    return out.text();
}

void PrintBatchSummary(TavState& st) {
    Console& screen = st.screen;
    const ChainContext& c = st.context;
    if (!st.toFile()) {
        screen.clear();
        screen.locate(10, 6);
        screen.print("     Please set printer at TOP of page with CONDENSED print.").endLine();
        screen.endLine();
        screen.enterPause("             Press ENTER when ready   - ");
    }
    screen.clear();
    screen.locate(10, 6);
    screen.endLine();
    screen.print("      Your name will appear on the output if you like.").endLine();
    screen.endLine();
    screen.endLine();
    st.userName = InputUserName(screen, "      Enter your name or just ENTER:   ");
    screen.endLine();
    screen.clear();

    // From here to the batch's end no answer is awaited: the lock is held for the whole batch.
    st.batchLock.emplace();
    const std::string date = dayMonthYear(st.clock.date());
    const std::string time = st.clock.time();
    // The page is written as the run list is read, neither of them held whole in memory.
    RunListFile& runs = st.runList.emplace(kRunListFile);
    auto writePage = [&](TextOut& out) {
        runs.rewind();
        st.runTotal = writeSummary(out, c, st.userName, date, time,
                                   [&](std::string& line) { return runs.nextRun(line); });
    };
    writeFileAtomically(kRequestFile, writePage);

    if (st.batch() && st.toFile()) {
        // The batch output file starts afresh with the summary page (written again from the run
        // list: the same bytes).
        writeFileAtomically(c.permanentOutputFile, writePage);
    } else {
        LineStream page(kRequestFile);
        for (std::string line; page.next(line);) st.printer.print(line).endLine();
        st.printer.close();
    }
    runs.rewind();
}

void FinishBatchOutput(TavState& st) {
    if (st.batch() && st.toFile()) flushToDisk(st.context.permanentOutputFile);
}

}  // namespace tav
