// The end of a run: the warning block, the copy of the report filtered by the report mode, the
// scratch files, the page breaks and the reset for the next run.
#pragma once

#include <string>

#include "common/files.h"
#include "common/text_out.h"
#include "tav/console/report_file.h"
#include "tav/console/tav_state.h"
#include "tav/engine/engine_state.h"
#include "tav/render/text/report_copy.h"

namespace tav {

// Copies the report file at `reportPath` to `dest`, line by line, as the filter lets through.
void CopyReport(ReportPages& pages, const std::string& reportPath, TextOut& dest,
                const CopyFilter& filter);
// The same for the run's report, from memory or from its work file.
void CopyReport(ReportPages& pages, const ReportFile& report, TextOut& dest,
                const CopyFilter& filter);

// Ends the run whose report is `report`. A run that stopped early for a soil reason has no
// warning block. Returns to the caller: the options screen (standalone) or the next run.
void EndRun(TavState& st, ReportFile& report, bool soilStopped);

}  // namespace tav
