/*
 * Turns the text of a climate file into a ClimateInput, judges whether it is whole, and writes
 * such files. Both ways of loading go through ReadClimate, which finds its way by the "***" and
 * "CLIM" markers and by fixed 6-character columns, and notes the line and the filled periods of
 * each item. RequireWholeClimate judges by those notes, so it comes after the reading. The two
 * Parse functions store a failure instead of letting it through. ClimateFileText lays out the same
 * markers and columns, so it and ReadClimate have to change together.
 */
#include "formats/climate_file.h"

#include <vector>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool StartsWith(const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
}

// The label above each item's values.
const char* const kItemLabels[kClimateItems] = {
    "CLIM 1. Rainfall (mm)",
    "CLIM 2. Evaporation (mm)",
    "CLIM 3. Irrigation (mm)",
    "CLIM 4. Flooding - warning value (1,0)",
    "CLIM 5. Daylength - average daily (hrs)",
    "CLIM 6. Solar radiation - average daily (MJ/m^2/day)",
    "CLIM 7. Temp. - mean of the daily MAX's (deg. C)",
    "CLIM 8. Temp. - mean of the daily MIN's (deg. C)",
    "CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2",
    "CLIM10. Wind - average (km/hr)",
    "CLIM11. Wind - extreme (km/hr)",
};

// Appends `text` at column `col` (1-based) of the line, padding with blanks up to it.
void PutAt(std::string& line, int col, const std::string& text) {
    // Nothing is cut or overwritten: text for column 7 pads a line of 3 characters to 6, but on a
    // line already longer than 6 it follows straight on.
    if (static_cast<int>(line.size()) < col - 1) line.resize(col - 1, ' ');
    line += text;
}

}  // namespace

// The whole-number items are held as 16-bit integers: a value beyond them would be changed
// without a word, so the climate is refused.
void CheckWholeNumberItems(const ClimateInput& climate) {
    // Items 5 and 6 (day length, solar radiation) are not whole-number items and are not tested.
    // The first value that does not fit, by item and then by period, ends the check.
    for (int item : {1, 2, 3, 4, 7, 8, 9, 10, 11}) {
        const auto& values = climate.items[static_cast<std::size_t>(item - 1)];
        for (int p = 1; p <= 12; ++p) {
            const float v = values[static_cast<std::size_t>(p - 1)];
            if (FitsInt16(v)) continue;
            const long line = climate.itemLines[static_cast<std::size_t>(item - 1)];
            const std::string why = "item " + std::to_string(item) + ", period " +
                                    std::to_string(p) + ", holds " + NumberWord(v) +
                                    ", which does not fit a whole number from -32768 to 32767";
            throw FatalError(climate.path + ", line " + std::to_string(line) + ": " + why,
                             climate.path, line, why);
        }
    }
}

// Counts on from startPeriod and takes off one year when the count passes its end. With 12 periods
// and a start of 11 the labels are Nov, Dec, Jan and so on; in a year of 52 periods a start of 50
// gives 50, 51, 52, 1. One subtraction is enough only while startPeriod lies between 1 and
// periodsPerYear.
std::array<std::string, 12> PeriodLabels(const ClimateKindInfo& kind, int startPeriod) {
    std::array<std::string, 12> labels;
    for (int j = 1; j <= 12; ++j) {
        int n = startPeriod + j - 1;
        if (n > kind.periodsPerYear) n -= kind.periodsPerYear;
        if (kind.periodsPerYear == 12)
            labels[j - 1] = kMonthNames[(n - 1) % 12];
        else
            labels[j - 1] = IntText(n);
    }
    return labels;
}

namespace {

ClimateInput ReadClimate(LineFile& file) {
    const std::string& path = file.Path();
    ClimateInput climate{};
    climate.path = path;
    // A written title itself starts with "***", so it must be consumed before the loop, which
    // would otherwise take it for the data marker.
    file.ReadLine();  // the title line
    for (;;) {
        if (file.AtEnd()) {
            const std::string why = "the file ends before its data line \"***\"";
            throw FatalError(path + ": " + why, path, static_cast<long>(file.LineNumber()), why);
        }
        const std::string& line = file.ReadLine();
        if (StartsWith(line, "***")) break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The label is recognised by its place, columns 5 to 16, as in " 1. CLIMATE site:".
        // Everything after the colon is kept, including the blanks that ClimateFileText puts
        // there.
        if (MidText(line, 5, 12) == "CLIMATE site") climate.siteName = line.substr(colon + 1);
    }

    // Two lines lie between the marker and the period names: the kind of data and an empty line.
    file.ReadLine();
    file.ReadLine();
    const std::string names = file.ReadLine();
    for (int p = 1; p <= 12; ++p)
        climate.periodLabels[static_cast<std::size_t>(p - 1)] = MidText(names, 6 * p - 5, 5);

    while (!file.AtEnd()) {
        const std::string& line = file.ReadLine();
        if (!StartsWith(line, "CLIM")) continue;
        // The item number stands in columns 5 and 6: " 1" in "CLIM 1.", "10" in "CLIM10.".
        const int item = ToInt16(ReadNumber(MidText(line, 5, 2)));
        // Read before the item number is judged, so that a passed-over item takes its values line
        // with it.
        const std::string& values = file.ReadLine();
        // Only items 1 to 11 are used; items 0 and 12 to 20 are read and passed over, any other
        // number is passed over too.
        if (item < 1 || item > 11) continue;
        // The values line has just been read, so this is its number and not that of the "CLIM"
        // line; reports point at the values.
        climate.itemLines[static_cast<std::size_t>(item - 1)] =
            static_cast<long>(file.LineNumber());
        auto& row = climate.items[static_cast<std::size_t>(item - 1)];
        std::uint16_t& held = climate.itemPeriods[static_cast<std::size_t>(item - 1)];
        // When an item appears twice the later one replaces the values, so the periods noted for
        // the earlier one must go too.
        held = 0;
        for (int p = 1; p <= 12; ++p) {
            // Period p starts at column 6p - 5: period 1 fills columns 1 to 6, period 12 columns
            // 67 to 72.
            const std::string field = MidText(values, 6 * p - 5, 6);
            row[static_cast<std::size_t>(p - 1)] = Keep(ReadNumber(field));
            // Tells a blank field from a typed 0: only a field with something in it sets its bit,
            // so values for periods 1 to 5 alone give 0x01F.
            if (field.find_first_not_of(' ') != std::string::npos)
                held = static_cast<std::uint16_t>(held | (1u << (p - 1)));
        }
    }
    climate.lineCount = static_cast<long>(file.LineCount());
    climate.endsInMidLine = file.EndsInMidLine();
    // Comes last because its error report needs the path and the item lines filled in above.
    CheckWholeNumberItems(climate);
    return climate;
}

}  // namespace

ClimateInput LoadClimateInput(const std::string& path) {
    LineFile file(path);
    return ReadClimate(file);
}

ClimateInput ClimateInputOfText(const std::string& name, const std::string& text) {
    LineFile file = LineFile::FromText(name, text);
    return ReadClimate(file);
}

namespace {

// "6", "6 and 9", "6 to 12", "1, 4 and 6 to 12": the numbers of `ns` (ascending) in ranges.
std::string NumberRanges(const std::vector<int>& ns) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < ns.size();) {
        // Stretches j to the end of the run of consecutive numbers that begins at i.
        std::size_t j = i;
        while (j + 1 < ns.size() && ns[j + 1] == ns[j] + 1) ++j;
        std::string part = std::to_string(ns[i]);
        // Only three or more in a row become a range: 6, 7, 8 gives "6 to 8", while 6, 7 gives two
        // parts and so "6 and 7".
        if (j >= i + 2)
            part += " to " + std::to_string(ns[j]);
        else if (j == i + 1) {
            parts.push_back(part);
            part = std::to_string(ns[j]);
        }
        parts.push_back(part);
        i = j + 1;
    }
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // The last part is joined by " and ", those before it by commas: "1, 4 and 6 to 12".
        if (k > 0) text += k + 1 == parts.size() ? " and " : ", ";
        text += parts[k];
    }
    return text;
}

[[noreturn]] void NotWhole(const ClimateInput& climate, long line, const std::string& why) {
    throw FatalError(climate.path + ", line " + std::to_string(line) + ": " + why, climate.path,
                     line, why);
}

}  // namespace

// Collects one reason from two passes and throws once. The first pass stops at the first item with
// a short values line; the second lists every item without a line. Both findings can stand in the
// same message, joined by a semicolon.
void RequireWholeClimate(const ClimateInput& climate) {
    // The first item whose values line is short (where a cut inside the items is), then the items
    // the file does not hold at all.
    std::string why;
    // With only missing items to report, the error names the last line of the file; a short item
    // puts its own line here instead.
    long line = climate.lineCount;
    for (int item = 1; item <= 11 && why.empty(); ++item) {
        const std::size_t i = static_cast<std::size_t>(item - 1);
        const std::uint16_t held = climate.itemPeriods[i];
        // 0xFFF is the twelve period bits all set. Items without a line are left to the second
        // pass.
        if (climate.itemLines[i] == 0 || held == 0xFFF) continue;
        std::vector<int> periods;
        for (int p = 1; p <= 12; ++p)
            if (!(held & (1u << (p - 1)))) periods.push_back(p);
        // With bits 0x01F set, periods 6 to 12 are missing: "has 5 of its twelve values (no value
        // for periods 6 to 12)".
        why = "item " + std::to_string(item) + " has " + std::to_string(12 - periods.size()) +
              " of its twelve values (no value for " +
              (periods.size() == 1 ? "period " : "periods ") + NumberRanges(periods) + ")";
        line = climate.itemLines[i];
    }
    std::vector<int> missing;
    for (int item = 1; item <= 11; ++item)
        if (climate.itemLines[static_cast<std::size_t>(item - 1)] == 0) missing.push_back(item);
    if (!missing.empty()) {
        if (!why.empty()) why += "; ";
        why += std::string(missing.size() == 1 ? "item " : "items ") + NumberRanges(missing) +
               (missing.size() == 1 ? " is" : " are") + " missing (the file ends at line " +
               std::to_string(climate.lineCount) +
               "; items 1 to 11 each need a \"CLIM\" line and a line of twelve values)";
    }
    if (!why.empty()) NotWhole(climate, line, why + ": the file may be cut short");
}

ParsedClimate ParseWholeClimateFile(const std::string& path) {
    ParsedClimate climate = ParseClimateFile(path);
    // A file that could not be read keeps its first failure; its empty input would only add a
    // misleading report of missing items.
    if (!climate.error) {
        try {
            RequireWholeClimate(climate.input);
        } catch (...) {
            climate.error = std::current_exception();
        }
    }
    return climate;
}

ParsedClimate ParseClimateFile(const std::string& path) {
    ParsedClimate climate;
    try {
        climate.input = LoadClimateInput(path);
    } catch (...) {
        // The assignment did not take place, so the path is set here to let the caller still tell
        // which file failed.
        climate.input.path = path;
        climate.error = std::current_exception();
    }
    return climate;
}

const char* ClimateItemLabel(int item) {
    // Items count from 1, the array from 0; the range test keeps other numbers from indexing
    // outside it.
    return item >= 1 && item <= kClimateItems ? kItemLabels[item - 1] : "";
}

std::string ClimateFilePath(const ClimateFileContent& file) {
    // No separator is added, so the directory text has to end with one. The kind pointer must be
    // set: it is dereferenced here and in ClimateFileText.
    return ClimateDirectory(*file.kind) + file.storedName;
}

std::string ClimateFileText(const ClimateFileContent& b) {
    const ClimateIdentification& id = b.identification;
    const std::string kinds = std::string(b.kind->periodDirectory) + " - " + b.kind->dataKind;
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };

    line("***CLIMATE FILE*** - " + b.storedName + "  -  (" + kinds + ")");
    line("");
    line(" 1. CLIMATE site:  " + b.siteName);
    line(" 2. Country:  " + id.country);
    line(" 3. Latitude (deg.N/S):  " + b.latitudeText);
    line(" 4. Longitude (deg.E/W):  " + id.longitude);
    line(" 5. Station no.:  " + id.stationNumber);
    line(" 6. Elevation (m):  " + id.elevation);
    line(" 7. (For averages) no. of years of data:  " + id.yearsOfData);
    line(" 8. File author:  " + id.author);
    line(" 9. Date:  " + id.date);
    line("10. Provider's name:  " + id.provider);
    line("11. Printed source(s) of data:  " + id.printedSources);
    line("12. Special reasons for interest:  " + id.specialReasons);
    line("13. Remarks:  " + id.remarks[0]);
    line("14. Remarks:  " + id.remarks[1]);
    line("15. Remarks:  " + id.remarks[2]);
    line("");
    line(
        "Data-items below begin in the LEFTmost space of each set of 6 chars.   When altering "
        "data, always");
    line(
        "  work RIGHTwards.  In each 6-char data-space always leave the first (blank) space for "
        "the minus sign.");
    line("The three stars below tell TAV to start looking for data three lines further down.");
    line("  Do not add or remove lines in this zone.");
    // ReadClimate stops at this line and takes the third line after it as the period names, so the
    // two lines between must stay.
    line("*** DATA");
    line(std::string(29, ' ') + kinds);
    line("");
    std::string labels;
    for (int j = 1; j <= 12; ++j) PutAt(labels, 6 * j - 5, b.periodLabels[j - 1]);
    line(labels + "      (period name or no.)");

    for (int i = 1; i <= kClimateItems; ++i) {
        line("");
        line(ClimateItemLabel(i));
        std::string values;
        for (int j = 1; j <= 12; ++j) {
            const std::string text =
                i == kDayLengthItem ? b.dayLengths[j - 1] : IntText(b.grid[i - 1][j - 1]);
            PutAt(values, 6 * j - 5, text);
        }
        line(values);
    }
    return out;
}

void WriteClimateFile(const ClimateFileContent& file) {
    // The directory must exist before a file can be put into it.
    MakeDirectories(ClimateDirectory(*file.kind));
    WriteFileAtomically(ClimateFilePath(file), ClimateFileText(file));
}

}  // namespace tav
