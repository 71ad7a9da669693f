// Running another executable of the suite that lies in the same folder as the running tav.
#pragma once

namespace tav::cli {

// Replaces this process by tav-map, with argv[0] "tav-map" followed by the `argc` arguments of
// `argv`. Returns only when that fails: the status to exit with, after an error line.
int ExecTavMap(int argc, char** argv);

}  // namespace tav::cli
