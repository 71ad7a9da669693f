// The batch summary page that opens every batch (through the scratch file REQUEST.TMP).
#pragma once

#include <string>
#include <vector>

#include "tav/console/tav_state.h"

namespace tav {

inline constexpr const char* kRequestFile = "REQUEST.TMP";

// Asks for the user's name, writes REQUEST.TMP from the run list and copies it to the printer or,
// in a batch to a file, makes it the new content of the batch output file.
// Takes the batch's FileLock (st.batchLock) once the name is given, then opens the run list
// (st.runList, left at its first run for the batch loop) and counts its runs (st.runTotal).
void PrintBatchSummary(TavState& st);

// At the end of a batch to a file: the batch output file is flushed to the disk.
void FinishBatchOutput(TavState& st);

// The lines of REQUEST.TMP for the run-list lines `runList` (without line ends).
std::string BatchSummaryText(const ChainContext& c, const std::string& userName,
                             const std::string& date, const std::string& time,
                             const std::vector<std::string>& runList);

}  // namespace tav
