/*
 * Starts another program by replacing the current process, taking the program from the running
 * executable's own folder and not from PATH.
 */
#include "batch/exec_sibling.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "batch/usage_error.h"

namespace tav::batch {

namespace {

// The folder of the running executable, with its trailing slash.
std::string OwnFolder() {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "";
    // readlink writes no closing NUL, so the returned length bounds the text.
    const std::string self(buf.data(), static_cast<std::size_t>(n));
    const auto slash = self.rfind('/');
    return slash == std::string::npos ? "" : self.substr(0, slash + 1);
}

}  // namespace

int ExecSibling(const std::string& program, int argc, char** argv, const std::string& missing) {
    const std::string path = OwnFolder() + program;
    if (::access(path.c_str(), X_OK) != 0) {
        PrintError(missing);
        return kExitUsage;
    }
    std::vector<char*> args;
    // A writable copy, because the argument array holds pointers to non-const characters.
    std::string name = program;
    args.push_back(name.data());
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    ::execv(path.c_str(), args.data());
    // Reached only when execv failed, as a successful call does not return.
    PrintError("cannot start " + path + ": " + std::strerror(errno));
    return kExitFailed;
}

}  // namespace tav::batch
