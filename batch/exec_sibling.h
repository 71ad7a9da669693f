// Running another executable of the suite that lies in the same folder as the running one.
#pragma once

#include <string>

namespace tav::batch {

// Replaces this process by `program` of the running executable's folder, with argv[0] `program`
// followed by the `argc` arguments of `argv`. Returns only when that fails, after an error line:
// kExitUsage when the program is not there (the line says `missing`), else kExitFailed.
int ExecSibling(const std::string& program, int argc, char** argv, const std::string& missing);

}  // namespace tav::batch
