// A climate file as TAV reads it, held as values so that one file can serve many runs, and the
// labels of its periods.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>

#include "common/climate_kind.h"

namespace tav {

template <typename T>
using Periods = std::array<T, 12>;

// A climate file holds items 1 to 11, each with a value for each of its twelve columns.
inline constexpr int kClimateItems = 11;
inline constexpr int kClimateColumns = 12;
// Climate item 5 (day length) is held as text; its grid row is not used.
inline constexpr int kDayLengthItem = 5;
inline constexpr int kSolarItem = 6;

// The climate items of one file, as TAV takes them from it (items 1 to 11 of the climate file:
// rain, evap, irrig, flood, daylength, solar, tmax, tmin, tlow, wind, wind_max).
struct ClimateInput {
    std::string siteName;                  // the text after the site line's colon
    Periods<std::string> periodLabels;     // the 5-character names of the periods
    std::array<Periods<float>, 11> items;  // items[i - 1][p - 1] is item i of period p, as read
    // Where the values came from, for error reports: the file as opened ("" for values made by a
    // program) and the line of each item's values (0 when not read from a file).
    std::string path;
    std::array<long, 11> itemLines{};
    // What the file held, for the checks of a file cut short: the periods of each item whose field
    // holds a value (bit p - 1 for period p), the number of lines, and whether the last line has no
    // line end.
    std::array<std::uint16_t, 11> itemPeriods{};
    long lineCount = 0;
    bool endsInMidLine = false;
};

// Reads a climate file: the site line before "***", the period names on the third line after it,
// and the values line after each "CLIM" line. A file that ends before "***", or a whole-number
// item (1 to 4, 7 to 11) with a value beyond the 16-bit range, is a FatalError naming the file and
// the line.
ClimateInput LoadClimateInput(const std::string& path);
// The same from the text of a climate file, read as a file called `name`.
ClimateInput ClimateInputOfText(const std::string& name, const std::string& text);

// A climate file as read for many runs: its values, or the failure to read it (raised when a
// run comes to its climate).
struct ParsedClimate {
    ClimateInput input;
    std::exception_ptr error;
};
ParsedClimate ParseClimateFile(const std::string& path);

// The command line and the maps read a climate file whole: a file without all of items 1 to 11,
// or with an item whose values line holds fewer than twelve values, is a FatalError naming the
// file, the line and what is missing (the console programs read such a file with zeros, as they
// always have).
void RequireWholeClimate(const ClimateInput& climate);
// ParseClimateFile, then RequireWholeClimate: a file that is not whole keeps that failure.
ParsedClimate ParseWholeClimateFile(const std::string& path);

// The labels of the twelve columns of a file of the kind starting at `startPeriod`: month names
// rotated to the starting month, or the period or week numbers in free format, wrapping round
// the year.
std::array<std::string, 12> PeriodLabels(const ClimateKindInfo& kind, int startPeriod);

// --- The writer: the file as CLIMATE and `climate import` write it ----------------------------

// The identification texts of a climate file, as typed.
struct ClimateIdentification {
    std::string longitude;
    std::string country;
    std::string stationNumber;
    std::string elevation;
    std::string yearsOfData;
    std::string author;
    std::string date;
    std::string provider;
    std::string printedSources;
    std::string specialReasons;
    std::array<std::string, 3> remarks;
};

// What a written climate file holds.
struct ClimateFileContent {
    const ClimateKindInfo* kind = nullptr;
    std::string siteName;
    std::string storedName;    // upper-cased base name and extension, "SITE1.CML"
    std::string latitudeText;  // " 43 S"
    std::array<std::string, kClimateColumns> periodLabels;
    std::array<std::string, kClimateColumns> dayLengths;  // item 5, as typed
    // grid[i - 1][j - 1]: item i, column j (item 5's row is not used).
    std::array<std::array<int16_t, kClimateColumns>, kClimateItems> grid{};
    ClimateIdentification identification;
};

// The label of item 1 to kClimateItems above its values: "CLIM 1. Rainfall (mm)" ("" for a
// number that is no item).
const char* ClimateItemLabel(int item);

// The path of the file: "CLIMATES/MONTHS/ACTUAL/SITE1.CML".
std::string ClimateFilePath(const ClimateFileContent& file);

// The 59 lines of the file, each ended by CR LF.
std::string ClimateFileText(const ClimateFileContent& file);

// Writes the file in its kind's directory (created when missing) through a work file that is
// renamed into place, so that no half-written climate file is ever left under its name.
void WriteClimateFile(const ClimateFileContent& file);

// --- Shared by the reader and its checks -----------------------------------------------------

// Refuses, as the reader does, a whole-number item (1 to 4, 7 to 11) beyond the 16-bit range: a
// FatalError naming the file and the line.
void CheckWholeNumberItems(const ClimateInput& climate);

}  // namespace tav
