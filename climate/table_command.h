// The command line of the climate tables: climate import and climate export.
#pragma once

namespace tav {

// True when the first argument names a table command ("import" or "export").
bool IsTableCommand(int argc, char** argv);

// Runs the table command of the arguments. Exit status: 0 done, 1 a table or file could not be
// used (nothing written), 2 a usage error.
int RunTableCommand(int argc, char** argv);

// The lines that `climate --help` adds for the table commands.
const char* TableCommandsHelp();

}  // namespace tav
