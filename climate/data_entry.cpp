#include "climate/data_entry.h"

#include <algorithm>

#include "climate/row_entry.h"
#include "climate/solar_help.h"
#include "common/arith.h"
#include "common/number_format.h"
#include "common/text_out.h"
#include "formats/day_length.h"

namespace tav {

namespace {

constexpr int kValueRow = 17;
constexpr int kPromptRow = 19;
constexpr int kCorrectionRow = 21;
constexpr int kFloodingItem = 4;

int columnAt(int j) {
    return 5 * j + 12;
}

bool tenDayOrWeekly(const ClimateBuild& b) {
    return b.kind->periodsPerYear != 12;
}

// Blanks row `from` and every row down to the one before the cursor (a refused entry leaves a
// message and the prompt again on the rows below).
void blankRowsFrom(Console& screen, int from) {
    const int to = std::max(from, screen.row() - 1);
    for (int r = from; r <= to && r <= kScreenRows; ++r) screen.blankRow(r);
}

// A value typed at the prompt on `row`; refused values are announced on that row and asked again.
float readValue(Console& screen, int row, const char* prompt, const ClimateBuild& build, int item) {
    for (;;) {
        const float v = keep(inputNumberOnRow(screen, row, 1, prompt));
        const char* refusal = nullptr;
        if (item == kFloodingItem && (v < 0 || v > 1))
            refusal = "Not 1 or 0 !!!";
        else if (!storableValue(build, item, v) ||
                 (item == kDayLengthItem && correctedDayLengthText(v).empty()))
            refusal = "Value out of range !!!";
        if (!refusal) return v;
        blankRowsFrom(screen, row);
        screen.locate(row, 1);
        screen.print(refusal);
        screen.pause(2);
        screen.blankRow(row);
    }
}

void showItemScreen(Console& screen, const ClimateState& state, int item) {
    const ClimateBuild& b = state.build;
    screen.clear();
    screen.locate(4, 6);
    screen.print(state.itemLabels.at(item - 1)).endLine();
    screen.endLine();
    if (item == kFloodingItem) {
        screen.locate(6, 12);
        screen.print("Warning! Only enter 1 or 0");
    }
    if (b.kind->periodsPerYear == 12) {
        screen.locate(8, 43);
        screen.print("Months");
    } else {
        screen.locate(8, 36);
        screen.print(b.kind->periodsPerYear == 36 ? "Ten-day period numbers" : "Week numbers");
    }
    for (int j = 1; j <= 12; ++j) {
        screen.locate(9, columnAt(j));
        screen.print(b.periodLabels[j - 1]);
    }
    if (tenDayOrWeekly(b)) {
        screen.locate(10, 1);
        screen.print(std::string(78, '-'));
    }
    screen.locate(15, 1);
    screen.print("Column nos.");
    for (int j = 1; j <= 12; ++j) {
        screen.locate(15, columnAt(j));
        screen.integer(j);
    }
}

// What the values row shows in each column, as printed when the value was entered.
using RowTexts = std::array<std::string, kClimateColumns>;

std::string shownNumber(float v) {
    StringOut out;
    out.num(v);
    return out.text();
}

std::string shownInteger(int v) {
    StringOut out;
    out.integer(v);
    return out.text();
}

// Prints column j's text at its place in the values row and remembers it.
void showValue(Console& screen, RowTexts& shown, int j, std::string text) {
    screen.locate(kValueRow, columnAt(j));
    screen.print(text);
    shown[j - 1] = std::move(text);
}

// The values row drawn afresh from what each column shows, left to right as on entry. A value's
// trailing blank and the blank sign place of a positive value never erase anything, so neither
// the minus sign of the next column nor a digit of a value wider than its field is lost.
void redrawValues(Console& screen, const RowTexts& shown) {
    std::string row(kScreenColumns - 2, ' ');
    for (int j = 1; j <= kClimateColumns; ++j) {
        const std::string& text = shown[j - 1];
        for (std::size_t k = 0; k < text.size(); ++k) {
            const std::size_t at = static_cast<std::size_t>(columnAt(j) - 1) + k;
            if (text[k] == ' ' || at >= row.size()) continue;
            row[at] = text[k];
        }
    }
    screen.blankRow(kValueRow);
    screen.locate(kValueRow, 1);
    screen.print(row.substr(0, row.find_last_not_of(' ') + 1));
}

// The mode choice of item 6; true when the user asks for the help system.
bool chooseSolarHelp(Console& screen, const ClimateState& state) {
    for (;;) {
        screen.clear();
        screen.locate(4, 6);
        screen.print(state.itemLabels.at(kSolarItem - 1)).endLine();
        screen.endLine();
        screen.locate(10, 12);
        screen.print("Choose mode of data-entry:");
        screen.locate(12, 16);
        screen.print("(1) Routine keyboard entry");
        screen.locate(14, 16);
        screen.print("(2) Use help system");
        screen.locate(16, 12);
        const int mode = menuNumber(screen.inputNumber("Enter no.:   "));
        if (mode == 1) return false;
        if (mode == 2) return true;
    }
}

// The check of an item's row and the corrections, until the user says all is well.
void checkEntries(Console& screen, ClimateBuild& b, int item, RowTexts& shown) {
    const char* columnPrompt =
        tenDayOrWeekly(b) ? "COLUMN no. (!!!) in error =    " : "Column no. in error =    ";
    for (;;) {
        screen.locate(kPromptRow, 1);
        screen.print("Please check your entries").endLine();
        screen.endLine();
        const int ok =
            menuNumber(inputNumberOnRow(screen, kCorrectionRow, 1, "      All OK (1,0)?   "));
        blankRowsFrom(screen, kPromptRow);
        if (ok == 1) return;
        if (ok != 0) continue;
        int c = 0;
        for (;;) {
            c = menuNumber(inputNumberOnRow(screen, kPromptRow, 1, columnPrompt));
            if (c >= 1 && c <= 12) break;
            blankRowsFrom(screen, kPromptRow);
        }
        const float v = readValue(screen, kCorrectionRow, "Enter correct value:    ", b, item);
        const int lastUsed = screen.row() - 1;
        if (item == kDayLengthItem) b.dayLengths[c - 1] = correctedDayLengthText(v);
        shown[c - 1] = shownNumber(v);
        redrawValues(screen, shown);
        screen.blankRow(kPromptRow);
        b.grid[item - 1][c - 1] = toInt16(v);
        for (int r = kCorrectionRow; r <= std::max(kCorrectionRow, lastUsed); ++r)
            screen.blankRow(r);
    }
}

}  // namespace

bool storableValue(const ClimateBuild& build, int item, float value) {
    if (!fitsInt16(value)) return false;
    const float factor = build.faoSource ? faoFactor(item) : 0.0f;
    return factor == 0 || fitsInt16(static_cast<double>(toInt16(value)) * factor);
}

float faoFactor(int item) {
    switch (item) {
        case 2:
            return kf(1.2);
        case 6:
            return kf(0.0418);
        case 10:
        case 11:
            return kf(3.6);
        default:
            return 0;
    }
}

void ConvertFaoUnits(ClimateBuild& build) {
    for (int item = 1; item <= kClimateItems; ++item) {
        const double factor = faoFactor(item);
        if (factor == 0) continue;
        for (int16_t& v : build.grid[item - 1]) v = toInt16(static_cast<double>(v) * factor);
    }
}

void EnterClimateData(Console& screen, ClimateState& state) {
    ClimateBuild& b = state.build;
    for (int item = 1; item <= kClimateItems; ++item) {
        if (item == kSolarItem && b.solarHelp == SolarHelpState::None && !b.faoSource &&
            chooseSolarHelp(screen, state)) {
            RunSolarHelp(screen, b);
            b.solarHelp = SolarHelpState::Fresh;
        }
        showItemScreen(screen, state, item);
        RowTexts shown;
        for (int j = 1; j <= 12; ++j) {
            if (item == kDayLengthItem) {
                showValue(screen, shown, j, shownNumber(keep(readNumber(b.dayLengths[j - 1]))));
                continue;
            }
            if (item == kSolarItem && b.solarHelp == SolarHelpState::Fresh) {
                showValue(screen, shown, j, shownInteger(b.grid[item - 1][j - 1]));
                continue;
            }
            const float v = readValue(screen, kPromptRow, "Enter value:     ", b, item);
            blankRowsFrom(screen, kPromptRow);
            showValue(screen, shown, j, shownNumber(v));
            b.grid[item - 1][j - 1] = toInt16(v);
        }
        if (b.solarHelp == SolarHelpState::Fresh) b.solarHelp = SolarHelpState::Used;
        checkEntries(screen, b, item, shown);
    }
    if (b.faoSource) ConvertFaoUnits(b);
}

}  // namespace tav
