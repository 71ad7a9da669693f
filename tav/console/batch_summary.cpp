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
int WriteSummary(TextOut& out, const ChainContext& c, const std::string& userName,
                 const std::string& date, const std::string& time, NextRun&& nextRun) {
    const std::string title =
        std::string("PROGRAM:  ") + (c.phaseCount > 0 ? "PHASETAV" : "MULTITAV");
    out.Print(title).Tab(70).Print("This was run on " + date + " at " + time).EndLine();
    out.Print("-------------").Tab(83).Print("by " + userName).EndLine();
    for (int i = 0; i < 6; ++i) out.EndLine();
    out.Tab(20).Print("               " + title + " PREDICTION ").EndLine();
    out.EndLine();
    out.Tab(20)
        .Print("  Plant files              Soil files               Climate files")
        .EndLine();
    out.EndLine();
    int runs = 0;
    std::string line;
    while (nextRun(line)) {
        out.Tab(22).Print(MidText(line, 1, 12));
        out.Tab(47).Print(MidText(line, 15, 12));
        out.Tab(72).Print(MidText(line, 29, 12)).EndLine();
        ++runs;
    }
    out.EndLine();
    out.FormFeedLine();
    return runs;
}

}  // namespace

std::string BatchSummaryText(const ChainContext& c, const std::string& userName,
                             const std::string& date, const std::string& time,
                             const std::vector<std::string>& runList) {
    StringOut out("\r\n");
    std::size_t next = 0;
    WriteSummary(out, c, userName, date, time, [&](std::string& line) {
        if (next == runList.size()) return false;
        line = runList[next++];
        return true;
    });
    return out.Text();
}

void PrintBatchSummary(TavState& st) {
    Console& screen = st.screen;
    const ChainContext& c = st.context;
    if (!st.ToFile()) {
        screen.Clear();
        screen.Locate(10, 6);
        screen.Print("     Please set printer at TOP of page with CONDENSED print.").EndLine();
        screen.EndLine();
        screen.EnterPause("             Press ENTER when ready   - ");
    }
    screen.Clear();
    screen.Locate(10, 6);
    screen.EndLine();
    screen.Print("      Your name will appear on the output if you like.").EndLine();
    screen.EndLine();
    screen.EndLine();
    st.userName = InputUserName(screen, "      Enter your name or just ENTER:   ");
    screen.EndLine();
    screen.Clear();

    // From here to the batch's end no answer is awaited: the lock is held for the whole batch.
    st.batchLock.emplace();
    const std::string date = DayMonthYear(st.clock.Date());
    const std::string time = st.clock.Time();
    // The page is written as the run list is read, neither of them held whole in memory.
    RunListFile& runs = st.runList.emplace(kRunListFile);
    auto writePage = [&](TextOut& out) {
        runs.Rewind();
        st.runTotal = WriteSummary(out, c, st.userName, date, time,
                                   [&](std::string& line) { return runs.NextRun(line); });
    };
    WriteFileAtomically(kRequestFile, writePage);

    if (st.Batch() && st.ToFile()) {
        // The batch output file starts afresh with the summary page (written again from the run
        // list: the same bytes).
        WriteFileAtomically(c.permanentOutputFile, writePage);
    } else {
        LineStream page(kRequestFile);
        for (std::string line; page.Next(line);) st.printer.Print(line).EndLine();
        st.printer.Close();
    }
    runs.Rewind();
}

void FinishBatchOutput(TavState& st) {
    if (st.Batch() && st.ToFile()) FlushToDisk(st.context.permanentOutputFile);
}

}  // namespace tav
