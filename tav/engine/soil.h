// The soil file and the soil limitation ratings.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tav/engine/engine.h"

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

// Puts the soil into the site values and derives the vertical depths: the site name first, then
// the read's failure if it had one; items the file does not hold keep their values. An NLD of 0
// or below, or a slope that leaves no vertical depth, is a FatalError.
void ApplySoil(EngineState& e, const ParsedSoil& soil, const StepContext& sc);

// Reads the run's soil file (run.soilPath, or "SOILS/" + soilName) and applies it.
void ReadSoilFile(EngineState& e, RunContext& run);

// Rates factors 1 to 11 and finds SOILGLR; on an early stop shows the stop on the console,
// sets soilStopFlag and reports which stop it was.
SoilOutcome ComputeSoilRatings(EngineState& e, const StepContext& sc);
// The quality pass for QF 1 to 11: fills row 23 of the LR calendar, or stops as above.
SoilOutcome ComputeSoilQuality(EngineState& e, const StepContext& sc, int qf);

// The stop's text as the console and the report show it.
const char* soilStopMessage(SoilOutcome stop);

}  // namespace tav
