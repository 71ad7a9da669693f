// The dialogue that names the report file when the reports go to a file.
#pragma once

#include <optional>
#include <string>

#include "tav/console/tav_state.h"

namespace tav {

// Sets outputToFile to "y" and reportFile to "TAV.OUT" or to a typed name with ".OUT".
void AskReportFileName(TavState& st);

// The report file name made from a typed name: upper-cased, with ".OUT"; nullopt for a name that
// is empty, longer than 8 characters, or not a plain file name.
std::optional<std::string> ReportFileNameFrom(const std::string& typed);

// Why the typed name cannot name a report file (empty, too long, a path), or empty when it can.
std::string ReportFileNameProblem(const std::string& typed);

}  // namespace tav
