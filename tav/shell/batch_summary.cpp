/*
 * Opens a batch by asking for the user's name, taking the batch lock and issuing a summary page
 * that lists the runs. PrintBatchSummary builds the page once through batchSummaryText, stores it
 * in the request file and then sends it to the batch output file or the printer. FinishBatchOutput
 * belongs at the other end of the batch, after the last run has added its output.
 */
#include "tav/shell/batch_summary.h"

#include "common/files.h"
#include "common/number_format.h"
#include "common/text_out.h"
#include "tav/shell/report_file.h"
#include "tav/shell/run_list_file.h"
#include "tav/shell/user_name.h"

namespace tav {

namespace {

void writeSummary(TextOut& out, const ChainContext& c, const std::string& userName,
                  const std::string& date, const std::string& time,
                  const std::vector<std::string>& runList) {
    // A phase count above 0 selects the phase title, which appears both in the top line and in the
    // centred heading.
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
    for (const std::string& line : runList) {
        // A run line has fixed fields of 12 characters, with two between them: plant in 1 to 12,
        // soil in 15 to 26, climate in 29 to 40. Names are cut out by position, so a shifted line
        // would list wrong pieces.
        out.tab(22).print(midText(line, 1, 12));
        out.tab(47).print(midText(line, 15, 12));
        out.tab(72).print(midText(line, 29, 12)).endLine();
    }
    out.endLine();
    out.formFeedLine();
}

}  // namespace

std::string batchSummaryText(const ChainContext& c, const std::string& userName,
                             const std::string& date, const std::string& time,
                             const std::vector<std::string>& runList) {
    StringOut out("\r\n");
    writeSummary(out, c, userName, date, time, runList);
    return out.text();
}

void PrintBatchSummary(TavState& st) {
    Console& screen = st.screen;
    const ChainContext& c = st.context;
    // The printer prompt is skipped when output goes to a file. The name is asked for either way,
    // and both questions come before the lock is taken.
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
    // The page is made once, with one date and time, so the request file and the batch output file
    // receive the same text.
    const std::string page =
        batchSummaryText(c, st.userName, date, time, ReadRunLines(kRunListFile));
    // This has to come before the branch below, because the printer's copy is read back from the
    // request file.
    writeFileAtomically(kRequestFile, page);

    if (st.batch() && st.toFile()) {
        // The batch output file starts afresh with the summary page.
        writeFileAtomically(c.permanentOutputFile, page);
    } else {
        for (const std::string& line : readAllLines(kRequestFile)) st.printer.print(line).endLine();
        st.printer.close();
    }
}

void FinishBatchOutput(TavState& st) {
    // The test matches the one that started the output file in PrintBatchSummary, so a batch sent
    // to the printer flushes nothing.
    if (st.batch() && st.toFile()) flushToDisk(st.context.permanentOutputFile);
}

}  // namespace tav
