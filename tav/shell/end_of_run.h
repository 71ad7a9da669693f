// The end of a run: the warning block, the copy of the report filtered by the report mode, the
// scratch files, the page breaks and the reset for the next run.
#pragma once

#include <string>

#include "common/files.h"
#include "common/text_out.h"
#include "tav/engine/engine_state.h"
#include "tav/shell/report_file.h"
#include "tav/shell/tav_state.h"

namespace tav {

// The closing block of a finished report: the factors 1 to 22 whose relationship is a dummy.
void WriteWarningBlock(const EngineState& e, TextOut& report);

// How a report is filtered on its way to the printer or the batch output file.
struct CopyFilter {
    std::string reportMode;    // "FULL", "SOIL", "CLIMATE", "PREDICN", "LASTLINES"
    bool soilStopped = false;  // the run stopped early for a soil reason
    bool toBatchFile = false;  // the destination is the batch output file (for the extract)
    bool lastRun = false;      // the last run-list entry (for the extract's page break)
};

// Copies the report file at `reportPath` to `dest`, line by line, as the filter lets through.
void CopyReport(EngineState& e, const std::string& reportPath, TextOut& dest,
                const CopyFilter& filter);

// Ends the run whose report is `report`. A run that stopped early for a soil reason has no
// warning block. Returns to the caller: the options screen (standalone) or the next run.
void EndRun(TavState& st, ReportFile& report, bool soilStopped);

}  // namespace tav
