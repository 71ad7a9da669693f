// The ways a program of the suite stops before its normal end.
#pragma once

#include <stdexcept>
#include <string>

namespace tav {

// A failure that ends the program with an error report on standard error and a non-zero status:
// a file that cannot be opened or is read past its end, or data that cannot be used.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Scripted input ran out while the program waited for an answer.
struct InputEnded : std::runtime_error {
    InputEnded() : std::runtime_error("end of input while waiting for an answer") {}
};

// Hand control to another program of the suite (or the main menu) by name. Thrown so that every
// open file is closed on the way out; the program runner then starts the named program.
struct ChainTo {
    std::string program;  // "TAV", "PHASETAV", "MULTITAV", "CLIMATE" or "TORVADEX"
    bool fresh = false;   // start it with a fresh context (the main menu's starts)
};

// The program ends here and control returns to the operating system.
struct ProgramExit {
    int status = 0;
};

}  // namespace tav
