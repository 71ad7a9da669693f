// The options that choose what a run's output looks like, shared by predict and batch.
#pragma once

#include <string>
#include <vector>

#include "tav/cli/run_output.h"

namespace CLI {
class App;
}

namespace tav::cli {

struct ReportChoices {
    std::string format;
    std::string mode = "FULL";
    std::string table = "seasons";
    std::string user;
    bool crlf = false;
};

// --format (one of `formats`, default `defaultFormat`), --mode, --table, --user, --crlf.
void AddReportOptions(CLI::App& app, ReportChoices& choices, const std::string& defaultFormat,
                      const std::vector<std::string>& formats);

// The run options the choices make (UsageError for a choice that does not fit the format).
RunOptions MakeRunOptions(const ReportChoices& choices);

}  // namespace tav::cli
