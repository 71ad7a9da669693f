/*
 * Gives the subcommands one way to parse arguments, report errors and choose an exit status.
 * RunSubcommand parses first and calls the body only when that succeeds, then maps what either
 * throws to a status. ParseKind and ErrorText serve the bodies and the error paths.
 */
#include "tav/cli/subcommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "batch/exec_sibling.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/shown_text.h"

namespace tav::cli {

namespace {

// "tav batch: reason (see tav batch --help)"
void Usage(const std::string& name, const std::string& reason) {
    const std::string line = ShownText(name + ": " + reason + " (see " + name + " --help)") + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int RunSubcommand(CLI::App& app, int argc, char** argv, const std::function<int()>& body) {
    const std::string name = app.get_name();
    try {
        // The help request is itself a kind of ParseError in CLI11, so it must be caught first or
        // it would end as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return PrintHelp(app.help());
    } catch (const CLI::ParseError& e) {
        Usage(name, e.what());
        return kExitUsage;
    }
    try {
        return body();
    } catch (const UsageError& e) {
        Usage(name, e.what());
        return kExitUsage;
    } catch (const FatalError& e) {
        PrintError(ErrorText(e));
        return kExitFailed;
    }
}

CLI::Validator NamesAFile() {
    return CLI::Validator(
        [](std::string& value) {
            // For CLI11 an empty result means the value is accepted; other text is the error.
            return value.empty() ? std::string("an empty text names no file (- is standard output)")
                                 : std::string();
        },
        "FILE", "NamesAFile");
}

int PrintHelp(const std::string& text) {
    // Cleared so that an older error is not reported; EIO stands in when the failed write sets
    // none.
    errno = 0;
    // Output is buffered, so a full device may show only at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return kExitOk;
    PrintError(std::string("cannot write to standard output: ") +
               std::strerror(errno != 0 ? errno : EIO));
    return kExitFailed;
}

std::string ErrorText(const FatalError& e) {
    if (e.file.empty()) return e.what();
    std::string text = e.file;
    if (e.line > 0) text += ":" + std::to_string(e.line);
    return text + ": " + (e.reason.empty() ? std::string(e.what()) : e.reason);
}

int ParseKind(const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '6') return text[0] - '0';
    std::string ext = text;
    // "cml" becomes ".cml" and then ".CML" before the comparison. "7" fails the digit test,
    // becomes ".7" and is refused.
    if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int k = 1; k <= 6; ++k)
        if (ext == ClimateKindInfoOf(k)->extension) return k;
    throw UsageError("--kind " + text +
                     ": not a climate kind (1 to 6, or CML, CMV, CTL, CTV, CWL, CWV)");
}

int ExecTavMap(int argc, char** argv) {
    return batch::ExecSibling("tav-map", argc, argv,
                              "tav map is not part of this build (GDAL was not found)");
}

}  // namespace tav::cli
