/*
 * Turns the text of a soil table into a list of soil files and a map from class number to a place
 * in that list, then looks up cell values in it. ReadSoilTable loads the file and hands it to
 * ParseSoilTable, which stops at the first fault, so a table it returns has at least one soil and
 * its map holds valid indexes. SoilIndexOf just reads the finished table.
 */
#include "tav/map/soil_grid.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "common/files.h"

namespace tav::map {

namespace {

// "\r" is in the set because getline leaves it on lines that end in CR LF.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

SoilChoice SoilChoiceFor(const std::string& path) {
    return {path, std::filesystem::path(path).filename().string()};
}

SoilTable ParseSoilTable(const std::string& text, const std::string& path) {
    namespace fs = std::filesystem;
    SoilTable table;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    const fs::path folder = fs::path(path).parent_path();
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (Trim(line).empty()) continue;
        const auto comma = line.find(',');
        // Without a comma, `comma` is npos and substr yields the whole line.
        const std::string first = Trim(line.substr(0, comma));
        const std::string second = comma == std::string::npos ? "" : Trim(line.substr(comma + 1));
        if (!header) {
            if (first != "class" || second != "soil")
                throw FatalError(where +
                                 "the soil table must begin with the header \"class,soil\"");
            header = true;
            continue;
        }
        if (comma == std::string::npos || second.empty())
            throw FatalError(where + "expected a class and a soil file");
        // The line was split at its first comma, so a further one is still in `second`.
        if (second.find(',') != std::string::npos)
            throw FatalError(where + "more than two columns");
        std::size_t used = 0;
        long long cls = 0;
        try {
            cls = std::stoll(first, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it can't use: "12a" gives used 2 against size 3. Text
        // without a number, or one out of range, throws and leaves 0.
        if (used == 0 || used != first.size())
            throw FatalError(where + "the class \"" + first + "\" is not a whole number");
        // Compared as numbers, so "07" after "7" is a duplicate.
        if (table.byClass.count(cls))
            throw FatalError(where + "the class " + first + " is given twice");
        const fs::path soil(second);
        const std::string soilPath =
            soil.is_absolute() || folder.empty() ? second : (folder / soil).string();
        // The size before push_back is the index the new soil gets, so these two lines must keep
        // their order.
        table.byClass[cls] = static_cast<int>(table.soils.size());
        table.soils.push_back(SoilChoiceFor(soilPath));
    }
    if (!header) throw FatalError(path + ": the soil table is empty (header \"class,soil\")");
    if (table.soils.empty()) throw FatalError(path + ": the soil table names no soil");
    return table;
}

SoilTable ReadSoilTable(const std::string& path) {
    // A regular file of at most the suite's input size: a FIFO or a device is refused at once.
    return ParseSoilTable(ReadWholeFile(path), path);
}

int SoilIndexOf(const SoilTable& table, double classValue) {
    // The bound lies just below 2^53, so the cast fits a long long and loses nothing.
    if (!std::isfinite(classValue) || classValue != std::floor(classValue) ||
        std::fabs(classValue) > 9e15)
        return -1;
    const auto it = table.byClass.find(static_cast<long long>(classValue));
    return it == table.byClass.end() ? -1 : it->second;
}

}  // namespace tav::map
