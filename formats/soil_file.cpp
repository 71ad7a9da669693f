/*
 * Reads a soil file in one forward pass through three stages: the site line, the "***" line, then
 * the numbered data lines. Each stage goes on where the one before stopped, so its line limit
 * counts from there. ParseSoilFile holds the result and ReadSoil fills it in place, which keeps
 * whatever was read before a failure.
 */
#include "formats/soil_file.h"

#include "common/arith.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    return MidText(s, 1, std::char_traits<char>::length(prefix)) == prefix;
}

void ReadSoil(ParsedSoil& soil) {
    LineFile file(soil.path);
    for (int i = 0; i < 10; ++i) {
        const std::string& line = file.ReadLine();
        if (StartsWith(line, " 1.")) {
            soil.siteName = MidText(line, 15);
            break;
        }
    }
    for (int i = 0; i < 20; ++i) {
        if (StartsWith(file.ReadLine(), "***")) break;
    }
    while (!file.AtEnd()) {
        const std::string& line = file.ReadLine();
        if (line.find(':') == std::string::npos) continue;
        const double item = ReadNumber(MidText(line, 5, 2));
        // Item numbers outside the site value table are ignored.
        if (!(item > -0.5 && item < 50.5)) continue;
        const int i = ToInt16(item);
        const std::string value = MidText(line, 60, 5);
        soil.items.emplace_back(i, Keep(ReadNumber(value)));
        if (i == 10) soil.slopeLine = static_cast<long>(file.LineNumber());
        const bool blank = value.find_first_not_of(' ') == std::string::npos;
        // Overwritten by each accepted line, so only a blank on the last one survives.
        soil.emptyLastDataLine = blank ? static_cast<long>(file.LineNumber()) : 0;
        soil.emptyLastDataItem = blank ? i : 0;
    }
    soil.lineCount = static_cast<long>(file.LineCount());
    soil.endsInMidLine = file.EndsInMidLine();
}

}  // namespace

ParsedSoil ParseSoilFile(const std::string& path) {
    ParsedSoil soil;
    soil.path = path;
    try {
        ReadSoil(soil);
    } catch (...) {
        soil.error = std::current_exception();
    }
    return soil;
}

}  // namespace tav
