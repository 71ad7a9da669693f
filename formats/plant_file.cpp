/*
 * Reads a plant file in one forward pass: a free first line, identification lines up to "***",
 * then the relationship blocks, each found by its "Reln" line while other lines between blocks are
 * passed over. ParsePlantFile gives ReadPlant a result to fill in place, so whatever was stored
 * before a failure stays beside the captured exception. A caller therefore has to look at the
 * error member to learn that the read stopped early.
 */
#include "formats/plant_file.h"

#include <algorithm>
#include <string_view>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// One data line: ten fields of 8 characters; a field beyond the end of the line reads as 0.
void ReadDataLine(const std::string& line, std::array<float, 30>& block, int firstRow) {
    // Field j starts at column 8j - 7, so the tenth covers columns 73 to 80. Rows count from 1 and
    // the array from 0: with firstRow 11, field 1 lands at index 10.
    for (int j = 1; j <= 10; ++j)
        block[static_cast<std::size_t>(firstRow + j - 2)] =
            Keep(ReadNumber(MidText(line, 8 * j - 7, 8)));
}

std::string Where(const LineFile& f) {
    return f.Path() + ", line " + std::to_string(f.LineNumber());
}

// Fills the plant as it goes. The line count and the mid-line flag are set last, so they keep
// their defaults when the read throws.
void ReadPlant(ParsedPlant& plant) {
    const std::string& path = plant.path;
    LineFile file = [&] {
        try {
            return LineFile(path);
        } catch (const FatalError& e) {
            // The system's reason (or the kind of file found) after the file's own words.
            std::string why = e.reason;
            // Drops the 13 characters of that prefix, which the messages below would otherwise
            // repeat.
            if (why.rfind("cannot open: ", 0) == 0) why.erase(0, 13);
            throw FatalError("cannot open the plant file " + path + ": " + why, path, 0,
                             "cannot open the plant file: " + why);
        }
    }();

    if (file.AtEnd())
        throw FatalError("the plant file " + path + " is empty", path, 0,
                         "the plant file is empty");
    file.ReadLine();  // line 1: any text

    // Identification lines up to the "***" line.
    for (;;) {
        if (file.AtEnd()) {
            const std::string why =
                "no \"***\" line after the identification (the file ends at line " +
                std::to_string(file.LineNumber()) + ")";
            throw FatalError("the plant file " + path +
                                 " has no \"***\" line after its identification (the file ends "
                                 "at line " +
                                 std::to_string(file.LineNumber()) + ")",
                             path, static_cast<long>(file.LineNumber()), why);
        }
        const std::string& line = file.ReadLine();
        if (StartsWith(line, "***")) break;
        if (MidText(line, 1, 12) == std::string(12, ' ')) continue;
        plant.identification.push_back({line, StartsWith(line, "   ")});
    }

    // Relationship blocks: "Reln" and the three data lines that follow it.
    int f = 0;
    while (!file.AtEnd()) {
        const std::string& line = file.ReadLine();
        if (!StartsWith(line, "Reln")) continue;
        // Counts blocks past the table's limit too, so a message gives the block's number in the
        // file.
        ++f;
        const std::string opened = Where(file);
        const long relnLine = static_cast<long>(file.LineNumber());
        std::string data[3];
        // All three lines are read before anything is stored, so a truncated block leaves no
        // partial entry in blocks.
        for (std::string& d : data) {
            if (file.AtEnd())
                throw FatalError("the plant file " + path + " ends inside relationship block " +
                                     std::to_string(f) + " (\"Reln\" at " + opened +
                                     "; three data lines expected, the file ends at line " +
                                     std::to_string(file.LineNumber()) + ")",
                                 path, relnLine,
                                 "the file ends inside relationship block " + std::to_string(f) +
                                     " (three data lines expected after \"Reln\")");
            d = file.ReadLine();
        }
        // Each block overwrites this, so in the end it describes the last one, even one beyond the
        // table.
        plant.emptyLastDataLine = data[2].find_first_not_of(' ') == std::string::npos
                                      ? static_cast<long>(file.LineNumber())
                                      : 0;
        if (f > kMaxRelationshipBlocks) continue;
        std::array<float, 30>& block = plant.blocks.emplace_back();
        // The file's order is not the row order: ratings come first but fill rows 11 to 20.
        ReadDataLine(data[0], block, 11);  // ratings y1..y10
        ReadDataLine(data[1], block, 1);   // breakpoints x1..x10
        ReadDataLine(data[2], block, 21);  // parameters P1..P10
        if (f == 4) plant.nldLine = relnLine + 3;
    }
    plant.lineCount = static_cast<long>(file.LineCount());
    plant.endsInMidLine = file.EndsInMidLine();
}

}  // namespace

ParsedPlant ParsePlantFile(const std::string& path) {
    ParsedPlant plant;
    plant.path = path;
    try {
        ReadPlant(plant);
    } catch (...) {
        plant.error = std::current_exception();
    }
    return plant;
}

}  // namespace tav
