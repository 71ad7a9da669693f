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
void usage(const std::string& name, const std::string& reason) {
    const std::string line = shownText(name + ": " + reason + " (see " + name + " --help)") + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int RunSubcommand(CLI::App& app, int argc, char** argv, const std::function<int()>& body) {
    const std::string name = app.get_name();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return PrintHelp(app.help());
    } catch (const CLI::ParseError& e) {
        usage(name, e.what());
        return kExitUsage;
    }
    try {
        return body();
    } catch (const UsageError& e) {
        usage(name, e.what());
        return kExitUsage;
    } catch (const FatalError& e) {
        PrintError(ErrorText(e));
        return kExitFailed;
    }
}

CLI::Validator NamesAFile() {
    return CLI::Validator(
        [](std::string& value) {
            return value.empty() ? std::string("an empty text names no file (- is standard output)")
                                 : std::string();
        },
        "FILE", "NamesAFile");
}

int PrintHelp(const std::string& text) {
    errno = 0;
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
    if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int k = 1; k <= 6; ++k)
        if (ext == climateKindInfo(k)->extension) return k;
    throw UsageError("--kind " + text +
                     ": not a climate kind (1 to 6, or CML, CMV, CTL, CTV, CWL, CWV)");
}

int KindOfHeader(const std::string& path) {
    // Only a regular file is opened here: a FIFO would wait for a writer, a device never end.
    // Anything else is left to the run's own reading, which says what is wrong with it.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    // The first line only: a file of any size costs a few hundred bytes here.
    char buf[256];
    in.read(buf, sizeof buf);
    std::string line(buf, static_cast<std::size_t>(in.gcount()));
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.rfind("***CLIMATE FILE***", 0) != 0) return 0;
    const auto open = line.rfind('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    std::string words = line.substr(open + 1, close - open - 1);
    std::transform(words.begin(), words.end(), words.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    for (int k = 1; k <= 6; ++k) {
        const ClimateKindInfo& info = *climateKindInfo(k);
        if (words == std::string(info.periodDirectory) + "-" + info.dataKind) return k;
    }
    return 0;
}

std::string KindWords(int kind) {
    static constexpr const char* kWords[] = {"monthly actual", "monthly average",
                                             "ten-day actual", "ten-day average",
                                             "weekly actual",  "weekly average"};
    return kind >= 1 && kind <= 6 ? kWords[kind - 1] : "";
}

namespace {

std::string kindText(int kind) {
    return std::to_string(kind) + " (" + KindWords(kind) + ", " + climateKindInfo(kind)->extension +
           ")";
}

}  // namespace

int ClimateKindOfFile(const std::string& path, int asked) {
    const int byName = climateKindOfPath(path);
    const int byHeader = KindOfHeader(path);
    auto refuse = [&](const std::string& reason, long line) -> int {
        throw FatalError(path + (line ? ":1" : "") + ": " + reason, path, line, reason);
    };
    if (asked != 0) {
        if (byHeader != 0 && byHeader != asked)
            return refuse("the file's first line names kind " + kindText(byHeader) +
                              ", not the kind " + kindText(asked) + " it is to be run as",
                          1);
        if (byName != 0 && byName != asked)
            return refuse("the file's extension names kind " + kindText(byName) +
                              ", not the kind " + kindText(asked) + " it is to be run as",
                          0);
        return asked;
    }
    if (byName != 0 && byHeader != 0 && byName != byHeader)
        return refuse("the file's extension names kind " + kindText(byName) +
                          " but its first line names kind " + kindText(byHeader),
                      1);
    if (byName != 0) return byName;
    if (byHeader != 0) return byHeader;
    throw UsageError("the climate file " + path +
                     " names no climate kind (no extension .CML .CMV .CTL .CTV .CWL .CWV, no kind "
                     "on its first line); give --kind");
}

int ExecTavMap(int argc, char** argv) {
    return batch::ExecSibling("tav-map", argc, argv,
                              "tav map is not part of this build (GDAL was not found)");
}

}  // namespace tav::cli
