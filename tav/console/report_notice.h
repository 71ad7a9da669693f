// The line that tells the user where a report went: after a standalone run on the options screen,
// after a batch before the main menu takes over.
#pragma once

#include <string>

#include "tav/console/tav_state.h"

namespace tav {

// "the printer, LPT1.PRN" (the printer file or "|command") or the report file's name, for the run
// that has just ended in `st`.
std::string ReportDestination(const TavState& st);

// `text` cut to `width` characters, keeping its end after "..." when it is longer.
std::string FitFromEnd(const std::string& text, std::size_t width);

// The standalone notice, "Last report went to ...", at most `width` characters.
std::string RunNotice(const std::string& destination, std::size_t width);

// The batch notice: "Batch finished: 3 runs; the output went to BATCH1.OUT".
std::string BatchNotice(int runs, const std::string& destination, std::size_t width);

}  // namespace tav
