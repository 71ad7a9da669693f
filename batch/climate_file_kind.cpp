/*
 * Settles which of six climate kinds a file is run with, from up to three sources: the kind asked
 * for, the extension and the first line. The shorter ClimateKindOfFile reads the first line
 * through KindOfHeader and hands the result to the longer one, which does the comparing.
 * Throughout, 0 means that a source names no kind, so a silent source never conflicts with
 * another.
 */
#include "batch/climate_file_kind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "batch/usage_error.h"
#include "common/climate_kind.h"
#include "common/errors.h"

namespace tav::batch {

int KindOfHeader(const std::string& path) {
    // Only a regular file is opened here: a FIFO would wait for a writer, a device never end.
    // Anything else is left to the run's own reading, which says what is wrong with it.
    std::error_code ec;
    // With an error code given, a path that cannot be examined does not throw but counts as not
    // regular.
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    // The first line only: a file of any size costs a few hundred bytes here.
    char buf[256];
    in.read(buf, sizeof buf);
    // A file shorter than the buffer puts the stream in a failed state, yet gcount() still tells
    // how much arrived, so the count is used and not the state.
    std::string line(buf, static_cast<std::size_t>(in.gcount()));
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.rfind("***CLIMATE FILE***", 0) != 0) return 0;
    // The last parentheses are taken, so a pair earlier in the line does no harm.
    const auto open = line.rfind('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    std::string words = line.substr(open + 1, close - open - 1);
    std::transform(words.begin(), words.end(), words.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // "(Months - Actual)" is compared as "MONTHS-ACTUAL"; only spaces are dropped, so a tab would
    // prevent a match.
    words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    for (int k = 1; k <= 6; ++k) {
        const ClimateKindInfo& info = *ClimateKindInfoOf(k);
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

std::string KindText(int kind) {
    return std::to_string(kind) + " (" + KindWords(kind) + ", " +
           ClimateKindInfoOf(kind)->extension + ")";
}

}  // namespace

int ClimateKindOfFile(const std::string& path, int asked) {
    return ClimateKindOfFile(path, asked, KindOfHeader(path));
}

int ClimateKindOfFile(const std::string& path, int asked, int byHeader) {
    const int byName = ClimateKindOfPath(path);
    auto refuse = [&](const std::string& reason, long line) -> int {
        throw FatalError(path + (line ? ":1" : "") + ": " + reason, path, line, reason);
    };
    if (asked != 0) {
        if (byHeader != 0 && byHeader != asked)
            return refuse("the file's first line names kind " + KindText(byHeader) +
                              ", not the kind " + KindText(asked) + " it is to be run as",
                          1);
        if (byName != 0 && byName != asked)
            return refuse("the file's extension names kind " + KindText(byName) +
                              ", not the kind " + KindText(asked) + " it is to be run as",
                          0);
        return asked;
    }
    // Nothing was asked for, so neither source outranks the other and a disagreement is refused.
    // Past this check the order of the two returns does not matter.
    if (byName != 0 && byHeader != 0 && byName != byHeader)
        return refuse("the file's extension names kind " + KindText(byName) +
                          " but its first line names kind " + KindText(byHeader),
                      1);
    if (byName != 0) return byName;
    if (byHeader != 0) return byHeader;
    throw UsageError("the climate file " + path +
                     " names no climate kind (no extension .CML .CMV .CTL .CTV .CWL .CWV, no kind "
                     "on its first line); give --kind");
}

}  // namespace tav::batch
