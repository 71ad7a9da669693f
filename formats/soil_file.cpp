#include "formats/soil_file.h"

#include "common/arith.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return midText(s, 1, std::char_traits<char>::length(prefix)) == prefix;
}

void readSoil(ParsedSoil& soil) {
    LineFile file(soil.path);
    for (int i = 0; i < 10; ++i) {
        const std::string& line = file.readLine();
        if (startsWith(line, " 1.")) {
            soil.siteName = midText(line, 15);
            break;
        }
    }
    for (int i = 0; i < 20; ++i) {
        if (startsWith(file.readLine(), "***")) break;
    }
    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (line.find(':') == std::string::npos) continue;
        const double item = readNumber(midText(line, 5, 2));
        // Item numbers outside the site value table are ignored.
        if (!(item > -0.5 && item < 50.5)) continue;
        const int i = toInt16(item);
        const std::string value = midText(line, 60, 5);
        soil.items.emplace_back(i, keep(readNumber(value)));
        if (i == 10) soil.slopeLine = static_cast<long>(file.lineNumber());
        const bool blank = value.find_first_not_of(' ') == std::string::npos;
        soil.emptyLastDataLine = blank ? static_cast<long>(file.lineNumber()) : 0;
        soil.emptyLastDataItem = blank ? i : 0;
    }
    soil.lineCount = static_cast<long>(file.lineCount());
    soil.endsInMidLine = file.endsInMidLine();
}

}  // namespace

ParsedSoil ParseSoilFile(const std::string& path) {
    ParsedSoil soil;
    soil.path = path;
    try {
        readSoil(soil);
    } catch (...) {
        soil.error = std::current_exception();
    }
    return soil;
}

}  // namespace tav
