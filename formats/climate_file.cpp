#include "formats/climate_file.h"

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool startsWith(const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
}

}  // namespace

// The whole-number items are held as 16-bit integers: a value beyond them would be changed
// without a word, so the climate is refused.
void CheckWholeNumberItems(const ClimateInput& climate) {
    for (int item : {1, 2, 3, 4, 7, 8, 9, 10, 11}) {
        const auto& values = climate.items[static_cast<std::size_t>(item - 1)];
        for (int p = 1; p <= 12; ++p) {
            const float v = values[static_cast<std::size_t>(p - 1)];
            if (fitsInt16(v)) continue;
            const long line = climate.itemLines[static_cast<std::size_t>(item - 1)];
            const std::string why = "item " + std::to_string(item) + ", period " +
                                    std::to_string(p) + ", holds " + numberWord(v) +
                                    ", which does not fit a whole number from -32768 to 32767";
            throw FatalError(climate.path + ", line " + std::to_string(line) + ": " + why,
                             climate.path, line, why);
        }
    }
}

std::array<std::string, 12> PeriodLabels(const ClimateKindInfo& kind, int startPeriod) {
    std::array<std::string, 12> labels;
    for (int j = 1; j <= 12; ++j) {
        int n = startPeriod + j - 1;
        if (n > kind.periodsPerYear) n -= kind.periodsPerYear;
        if (kind.periodsPerYear == 12)
            labels[j - 1] = kMonthNames[(n - 1) % 12];
        else
            labels[j - 1] = intText(n);
    }
    return labels;
}

namespace {

ClimateInput readClimate(LineFile& file) {
    const std::string& path = file.path();
    ClimateInput climate{};
    climate.path = path;
    file.readLine();  // the title line
    for (;;) {
        if (file.atEnd()) {
            const std::string why = "the file ends before its data line \"***\"";
            throw FatalError(path + ": " + why, path, static_cast<long>(file.lineNumber()), why);
        }
        const std::string& line = file.readLine();
        if (startsWith(line, "***")) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (midText(line, 5, 12) == "CLIMATE site") climate.siteName = line.substr(colon + 1);
    }

    file.readLine();
    file.readLine();
    const std::string names = file.readLine();
    for (int p = 1; p <= 12; ++p)
        climate.periodLabels[static_cast<std::size_t>(p - 1)] = midText(names, 6 * p - 5, 5);

    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (!startsWith(line, "CLIM")) continue;
        const int item = toInt16(readNumber(midText(line, 5, 2)));
        const std::string& values = file.readLine();
        // Only items 1 to 11 are used; items 0 and 12 to 20 are read and passed over, any other
        // number is passed over too.
        if (item < 1 || item > 11) continue;
        climate.itemLines[static_cast<std::size_t>(item - 1)] =
            static_cast<long>(file.lineNumber());
        auto& row = climate.items[static_cast<std::size_t>(item - 1)];
        for (int p = 1; p <= 12; ++p)
            row[static_cast<std::size_t>(p - 1)] = keep(readNumber(midText(values, 6 * p - 5, 6)));
    }
    CheckWholeNumberItems(climate);
    return climate;
}

}  // namespace

ClimateInput LoadClimateInput(const std::string& path) {
    LineFile file(path);
    return readClimate(file);
}

ClimateInput ClimateInputOfText(const std::string& name, const std::string& text) {
    LineFile file = LineFile::fromText(name, text);
    return readClimate(file);
}

ParsedClimate ParseClimateFile(const std::string& path) {
    ParsedClimate climate;
    try {
        climate.input = LoadClimateInput(path);
    } catch (...) {
        climate.input.path = path;
        climate.error = std::current_exception();
    }
    return climate;
}

}  // namespace tav
