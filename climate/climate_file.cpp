/*
 * Lays out a finished build as the text of a climate file and writes it to disk. ClimateFileText
 * puts the site's particulars first and then the items in columns six characters wide. It takes
 * its headings from the state's item labels, so LoadItemLabels must run first, and the build's
 * period labels, day lengths and grid must be filled. WriteClimateFile makes the directory and
 * then writes the text under the path from climateFilePath.
 */
#include "climate/climate_file.h"

#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

// The built-in list of item labels; "LAST" only ends it.
const char* const kItemLabelList[] = {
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
    "LAST",
};

// Appends `text` at column `col` (1-based) of the line, padding with blanks up to it.
void putAt(std::string& line, int col, const std::string& text) {
    // For column 7, a line of 3 characters is first padded to 6. A line already past the column is
    // not cut: after 8 characters the text starts at column 9.
    if (static_cast<int>(line.size()) < col - 1) line.resize(col - 1, ' ');
    line += text;
}

}  // namespace

void LoadItemLabels(ClimateState& state) {
    // Emptied first, so a second call does not double the list.
    state.itemLabels.clear();
    for (const char* label : kItemLabelList) {
        // Compared as a string, because comparing the pointers would compare addresses.
        if (std::string(label) == "LAST") break;
        state.itemLabels.emplace_back(label);
    }
}

std::string climateFilePath(const ClimateBuild& build) {
    // Joined without a separator, so the directory has to bring its closing slash.
    return climateDirectory(*build.kind) + build.storedName;
}

std::string ClimateFileText(const ClimateState& state) {
    const ClimateBuild& b = state.build;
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
    // Counted from this line, the kinds are one line down, the blank line two and the period
    // labels three, the distance announced above. A line added between them breaks that count.
    line("*** DATA");
    line(std::string(29, ' ') + kinds);
    line("");
    std::string labels;
    // Columns run from 1 for the first period to 67 for the twelfth; j counts from 1, the array
    // from 0.
    for (int j = 1; j <= 12; ++j) putAt(labels, 6 * j - 5, b.periodLabels[j - 1]);
    line(labels + "      (period name or no.)");

    // Each item takes three lines: a blank, its label and its values. With the 26 lines before
    // them, 11 items make 59.
    for (int i = 1; i <= kClimateItems; ++i) {
        line("");
        // at() throws when the labels were not loaded.
        line(state.itemLabels.at(i - 1));
        std::string values;
        for (int j = 1; j <= 12; ++j) {
            // Day lengths are ready-made text; the other items are numbers from the grid.
            const std::string text =
                i == kDayLengthItem ? b.dayLengths[j - 1] : intText(b.grid[i - 1][j - 1]);
            putAt(values, 6 * j - 5, text);
        }
        line(values);
    }
    return out;
}

void WriteClimateFile(const ClimateState& state) {
    makeDirectories(climateDirectory(*state.build.kind));
    writeFileAtomically(climateFilePath(state.build), ClimateFileText(state));
}

}  // namespace tav
