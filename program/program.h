// What every executable of the suite does around its own dialogue: the command line, the context
// handed over by a chain, the console, the error report and the hand-over to the next program.
#pragma once

#include <functional>
#include <string>

#include "common/chain_context.h"
#include "common/console.h"
#include "common/version.h"

namespace tav {

struct ProgramInfo {
    const char* command;  // executable name, "tav"
    const char* title;    // one line: what the program is for
};

// Runs `body` with the console and the context. Command line: no arguments (a fresh context),
// "--chain FILE" (the context handed over by a chain), "--help", "--version".
// Exit status: 0 normal end, 1 error report, 2 bad command line, 3 end of scripted input.
int RunProgram(const ProgramInfo& info, int argc, char** argv,
               const std::function<void(Console&, ChainContext&)>& body);

// Starts the named program of the suite ("TAV", "PHASETAV", "MULTITAV", "CLIMATE", "TORVADEX")
// in place of this one. With `withContext` the context is written to the context file and its name
// passed on; otherwise the program starts fresh. A start that fails is a FatalError.
void ExecProgram(const std::string& program, const ChainContext& c, bool withContext);

}  // namespace tav
