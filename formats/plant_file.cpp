#include "formats/plant_file.h"

#include <algorithm>
#include <string_view>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// One data line: ten fields of 8 characters; a field beyond the end of the line reads as 0.
void readDataLine(const std::string& line, std::array<float, 30>& block, int firstRow) {
    for (int j = 1; j <= 10; ++j)
        block[static_cast<std::size_t>(firstRow + j - 2)] =
            keep(readNumber(midText(line, 8 * j - 7, 8)));
}

std::string where(const LineFile& f) {
    return f.path() + ", line " + std::to_string(f.lineNumber());
}

void readPlant(ParsedPlant& plant) {
    const std::string& path = plant.path;
    LineFile file = [&] {
        try {
            return LineFile(path);
        } catch (const FatalError& e) {
            // The system's reason (or the kind of file found) after the file's own words.
            std::string why = e.reason;
            if (why.rfind("cannot open: ", 0) == 0) why.erase(0, 13);
            throw FatalError("cannot open the plant file " + path + ": " + why, path, 0,
                             "cannot open the plant file: " + why);
        }
    }();

    if (file.atEnd())
        throw FatalError("the plant file " + path + " is empty", path, 0,
                         "the plant file is empty");
    file.readLine();  // line 1: any text

    // Identification lines up to the "***" line.
    for (;;) {
        if (file.atEnd()) {
            const std::string why =
                "no \"***\" line after the identification (the file ends at line " +
                std::to_string(file.lineNumber()) + ")";
            throw FatalError("the plant file " + path +
                                 " has no \"***\" line after its identification (the file ends "
                                 "at line " +
                                 std::to_string(file.lineNumber()) + ")",
                             path, static_cast<long>(file.lineNumber()), why);
        }
        const std::string& line = file.readLine();
        if (startsWith(line, "***")) break;
        if (midText(line, 1, 12) == std::string(12, ' ')) continue;
        plant.identification.push_back({line, startsWith(line, "   ")});
    }

    // Relationship blocks: "Reln" and the three data lines that follow it.
    int f = 0;
    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (!startsWith(line, "Reln")) continue;
        ++f;
        const std::string opened = where(file);
        const long relnLine = static_cast<long>(file.lineNumber());
        std::string data[3];
        for (std::string& d : data) {
            if (file.atEnd())
                throw FatalError("the plant file " + path + " ends inside relationship block " +
                                     std::to_string(f) + " (\"Reln\" at " + opened +
                                     "; three data lines expected, the file ends at line " +
                                     std::to_string(file.lineNumber()) + ")",
                                 path, relnLine,
                                 "the file ends inside relationship block " + std::to_string(f) +
                                     " (three data lines expected after \"Reln\")");
            d = file.readLine();
        }
        plant.emptyLastDataLine = data[2].find_first_not_of(' ') == std::string::npos
                                      ? static_cast<long>(file.lineNumber())
                                      : 0;
        if (f > kMaxRelationshipBlocks) continue;
        std::array<float, 30>& block = plant.blocks.emplace_back();
        readDataLine(data[0], block, 11);  // ratings y1..y10
        readDataLine(data[1], block, 1);   // breakpoints x1..x10
        readDataLine(data[2], block, 21);  // parameters P1..P10
        if (f == 4) plant.nldLine = relnLine + 3;
    }
    plant.lineCount = static_cast<long>(file.lineCount());
    plant.endsInMidLine = file.endsInMidLine();
}

}  // namespace

ParsedPlant ParsePlantFile(const std::string& path) {
    ParsedPlant plant;
    plant.path = path;
    try {
        readPlant(plant);
    } catch (...) {
        plant.error = std::current_exception();
    }
    return plant;
}

}  // namespace tav
