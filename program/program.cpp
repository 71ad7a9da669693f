/*
 * Wraps a program's dialogue in the work around it: arguments, context, console, error reports and
 * exit status. RunProgram owns the context and lends it to the body, which may end by returning or
 * by throwing. A thrown ChainTo is only noted at first; once the screen is written out and the
 * console released, ExecProgram saves the context if it is to be passed on and replaces the
 * process with the next program.
 */
#include "program/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/version.h"
#include "formats/context_file.h"

namespace tav {

namespace {

std::string SelfDirectory() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink writes no terminating zero, so the length comes from n. If the link cannot be read,
    // the current directory is used instead.
    if (n <= 0) return ".";
    std::string p(buf.data(), static_cast<std::size_t>(n));
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// Changes ASCII letters only, whatever the locale, turning a program name such as PHASETAV into
// the file name phasetav.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// 0 when everything written to standard output has reached it, else 1 with a report.
int FinishStandardOutput(const char* command) {
    // Both tests are needed: a flush can succeed after an earlier write has failed, and only the
    // stream's error flag still shows that.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: error: cannot write to standard output: %s\n", command,
                 std::strerror(errno));
    return 1;
}

}  // namespace

void ExecProgram(const std::string& program, const ChainContext& c, bool withContext) {
    std::string name = Lower(program);
    std::string path = SelfDirectory() + "/" + name;
    // A successful exec discards the stdio buffers of this process, so text still held in them
    // would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    if (withContext) {
        SaveContextFile(kContextFileName, c);
        ::execl(path.c_str(), name.c_str(), "--chain", kContextFileName,
                static_cast<char*>(nullptr));
    } else {
        ::execl(path.c_str(), name.c_str(), static_cast<char*>(nullptr));
    }
    // Reached only when execl has failed, since on success it does not return.
    throw FatalError("cannot start " + program + " (" + path + "): " + std::strerror(errno));
}

int RunProgram(const ProgramInfo& info, int argc, char** argv,
               const std::function<void(Console&, ChainContext&)>& body) {
    ChainContext context;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf(
            "%s - %s\n\nUsage: %s            start with a fresh context\n"
            "       %s --chain FILE  start with the context in FILE (written by a chain)\n"
            "       %s --version\n\nThe program works in the current directory.\n",
            info.command, info.title, info.command, info.command, info.command);
        return FinishStandardOutput(info.command);
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("%s\n", VersionLine(info.command).c_str());
        return FinishStandardOutput(info.command);
    }
    try {
        if (args.size() == 2 && args[0] == "--chain") {
            // The context is loaded before the console exists, so a bad file is reported on
            // standard error alone and ends with status 1.
            context = LoadContextFile(args[1]);
        } else if (!args.empty()) {
            std::fprintf(stderr, "%s: unknown arguments; see %s --help\n", info.command,
                         info.command);
            return 2;
        }
    } catch (const FatalError& e) {
        std::fprintf(stderr, "%s: error: %s\n", info.command, e.what());
        return 1;
    }

    std::unique_ptr<Console> console = Console::Standard(SystemClock());
    std::string chainTarget;
    bool chainFresh = false;
    int status = 0;
    // The screen is written out before any report on standard error; a screen that cannot be
    // written is itself the report (once), and the program ends without handing over.
    auto flushScreen = [&]() {
        try {
            console->Flush();
        } catch (const FatalError& e) {
            std::fprintf(stderr, "%s: error: %s\n", info.command, e.what());
            status = 1;
            chainTarget.clear();
        }
    };
    try {
        body(*console, context);
    } catch (const ChainTo& c) {
        // The hand-over waits until after the handlers, because exec would replace the process
        // with screen output still unwritten.
        chainTarget = c.program;
        chainFresh = c.fresh;
    } catch (const ProgramExit& e) {
        status = e.status;
    } catch (const InputEnded& e) {
        flushScreen();
        std::fprintf(stderr, "%s: %s; stopping\n", info.command, e.what());
        status = 3;
    } catch (const FatalError& e) {
        flushScreen();
        std::fprintf(stderr, "%s: error: %s\n", info.command, e.what());
        status = 1;
    } catch (const std::exception& e) {
        flushScreen();
        std::fprintf(stderr, "%s: error: %s\n", info.command, e.what());
        status = 1;
    }
    // Serves the endings that have not flushed yet: a normal return, a chain and a ProgramExit. If
    // it fails, the cleared target also cancels the chain.
    flushScreen();
    // Exec runs no destructors, so the console is released by hand before it.
    console.reset();
    if (!chainTarget.empty()) {
        try {
            ExecProgram(chainTarget, context, !chainFresh);
        } catch (const FatalError& e) {
            std::fprintf(stderr, "%s: error: %s\n", info.command, e.what());
        }
        // ExecProgram comes back only by throwing, so a chain that gets here has failed and been
        // reported.
        return 1;
    }
    return status;
}

}  // namespace tav
