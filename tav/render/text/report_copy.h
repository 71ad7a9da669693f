// The warning block that closes a finished report, and the copy of a report filtered by the report
// mode on its way to the printer or to a batch output file.
#pragma once

#include <string>

#include "common/files.h"
#include "common/text_out.h"
#include "tav/engine/engine_state.h"

namespace tav {

// The page counter of the last-lines extracts: how many were written since the batch output
// file's last page break (a page break follows every third). It lives for a whole batch.
struct ReportPages {
    int lastLinesCount = 0;
    // Counts one extract that is not the last of its batch; true when a page break follows it.
    bool CountExtract() {
        if (++lastLinesCount < 3) return false;
        lastLinesCount = 0;
        return true;
    }
};

// The closing block of a finished report: the factors 1 to 22 whose relationship is a dummy.
void WriteWarningBlock(const EngineState& e, TextOut& report);

// How a report is filtered on its way to the printer or the batch output file.
struct CopyFilter {
    std::string reportMode;    // "FULL", "SOIL", "CLIMATE", "PREDICN", "LASTLINES"
    bool soilStopped = false;  // the run stopped early for a soil reason
    bool toBatchFile = false;  // the destination is the batch output file (for the extract)
    bool lastRun = false;      // the last run-list entry (for the extract's page break)
};

// The last-lines extract: `report` has just given the line that begins "THE PREDI"; the end of
// the prediction page is copied to `dest` (the batch output file when `toBatchFile`, otherwise
// the printer). `lastRun` is true for the last run-list entry in mode "LASTLINES".
void ExtractLastLines(ReportPages& pages, LineFile& report, TextOut& dest, bool toBatchFile,
                      bool lastRun);

// Copies the lines of `report` to `dest`, as the filter lets through. The last-lines extract
// counts its page breaks in `pages`.
void CopyReportLines(ReportPages& pages, LineFile& report, TextOut& dest, const CopyFilter& filter);

}  // namespace tav
