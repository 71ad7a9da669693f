// The ways a program of the suite stops before its normal end.
#pragma once

#include <stdexcept>
#include <string>

namespace tav {

// A failure that ends the program with an error report on standard error and a non-zero status:
// a file that cannot be opened or is read past its end, or data that cannot be used.
//
// Where the failure lies in a file, it also says so apart from the message: `file` (as opened),
// `line` (counted from 1; 0 when no line applies) and `reason` (the message without the place),
// so that a front end can write "FILE:LINE: reason". `file` is empty when no file is to blame.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
    FatalError(const std::string& message, std::string inFile, long atLine, std::string why)
        : std::runtime_error(message),
          file(std::move(inFile)),
          line(atLine),
          reason(std::move(why)) {}

    std::string file;
    long line = 0;
    std::string reason;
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
