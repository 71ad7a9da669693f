// The soil file as read.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav {

// A soil file as read, kept for as many runs as use it.
struct ParsedSoil {
    std::string path;
    std::optional<std::string> siteName;       // the text from column 15 of the " 1." line, if any
    std::vector<std::pair<int, float>> items;  // (item 0 to 50, value) in the file's order
    long slopeLine = 0;                        // the line of the last item 10 (0: none)
    // What a file cut short leaves: the number of lines, whether the last one has no line end,
    // and the last data line with its item when its value field (columns 60-64) is blank.
    long lineCount = 0;
    bool endsInMidLine = false;
    long emptyLastDataLine = 0;
    int emptyLastDataItem = 0;
    std::exception_ptr error;  // a failure to read (after the site line, if one was found)
};

// Reads the soil file at `path`: the site line within the first ten lines, the "***" line within
// the next twenty, then every data line (a colon, the item number in columns 5-6, the value in
// columns 60-64). Never throws: a failure is kept in `error`.
ParsedSoil ParseSoilFile(const std::string& path);

}  // namespace tav
