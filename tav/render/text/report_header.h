// The header at the top of the report of the first run after a standalone start.
#pragma once

#include <string>

#include "common/text_out.h"

namespace tav {

// `date` as the header shows it (DD-MM-YYYY), `time` HH:MM:SS.
void WriteReportHeader(TextOut& report, const std::string& date, const std::string& time,
                       const std::string& userName, const std::string& plantName);

}  // namespace tav
