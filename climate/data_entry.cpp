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

int ColumnAt(int j) {
    return 5 * j + 12;
}

bool TenDayOrWeekly(const ClimateBuild& b) {
    return b.kind->periodsPerYear != 12;
}

// Blanks row `from` and every row down to the one before the cursor (a refused entry leaves a
// message and the prompt again on the rows below).
void BlankRowsFrom(Console& screen, int from) {
    const int to = std::max(from, screen.Row() - 1);
    for (int r = from; r <= to && r <= kScreenRows; ++r) screen.BlankRow(r);
}

// A value typed at the prompt on `row`; refused values are announced on that row and asked again.
float ReadValue(Console& screen, int row, const char* prompt, const ClimateBuild& build, int item) {
    for (;;) {
        const float v = Keep(InputNumberOnRow(screen, row, 1, prompt));
        const char* refusal = nullptr;
        if (item == kFloodingItem && (v < 0 || v > 1))
            refusal = "Not 1 or 0 !!!";
        else if (!StorableValue(build, item, v) ||
                 (item == kDayLengthItem && CorrectedDayLengthText(v).empty()))
            refusal = "Value out of range !!!";
        if (!refusal) return v;
        BlankRowsFrom(screen, row);
        screen.Locate(row, 1);
        screen.Print(refusal);
        screen.Pause(2);
        screen.BlankRow(row);
    }
}

void ShowItemScreen(Console& screen, const ClimateState& state, int item) {
    const ClimateBuild& b = state.build;
    screen.Clear();
    screen.Locate(4, 6);
    screen.Print(state.itemLabels.at(item - 1)).EndLine();
    screen.EndLine();
    if (item == kFloodingItem) {
        screen.Locate(6, 12);
        screen.Print("Warning! Only enter 1 or 0");
    }
    if (b.kind->periodsPerYear == 12) {
        screen.Locate(8, 43);
        screen.Print("Months");
    } else {
        screen.Locate(8, 36);
        screen.Print(b.kind->periodsPerYear == 36 ? "Ten-day period numbers" : "Week numbers");
    }
    for (int j = 1; j <= 12; ++j) {
        screen.Locate(9, ColumnAt(j));
        screen.Print(b.periodLabels[j - 1]);
    }
    if (TenDayOrWeekly(b)) {
        screen.Locate(10, 1);
        screen.Print(std::string(78, '-'));
    }
    screen.Locate(15, 1);
    screen.Print("Column nos.");
    for (int j = 1; j <= 12; ++j) {
        screen.Locate(15, ColumnAt(j));
        screen.Integer(j);
    }
}

// What the values row shows in each column, as printed when the value was entered.
using RowTexts = std::array<std::string, kClimateColumns>;

std::string ShownNumber(float v) {
    StringOut out;
    out.Num(v);
    return out.Text();
}

std::string ShownInteger(int v) {
    StringOut out;
    out.Integer(v);
    return out.Text();
}

// Prints column j's text at its place in the values row and remembers it.
void ShowValue(Console& screen, RowTexts& shown, int j, std::string text) {
    screen.Locate(kValueRow, ColumnAt(j));
    screen.Print(text);
    shown[j - 1] = std::move(text);
}

// The values row drawn afresh from what each column shows, left to right as on entry. A value's
// trailing blank and the blank sign place of a positive value never erase anything, so neither
// the minus sign of the next column nor a digit of a value wider than its field is lost.
void RedrawValues(Console& screen, const RowTexts& shown) {
    std::string row(kScreenColumns - 2, ' ');
    for (int j = 1; j <= kClimateColumns; ++j) {
        const std::string& text = shown[j - 1];
        for (std::size_t k = 0; k < text.size(); ++k) {
            const std::size_t at = static_cast<std::size_t>(ColumnAt(j) - 1) + k;
            if (text[k] == ' ' || at >= row.size()) continue;
            row[at] = text[k];
        }
    }
    screen.BlankRow(kValueRow);
    screen.Locate(kValueRow, 1);
    screen.Print(row.substr(0, row.find_last_not_of(' ') + 1));
}

// The mode choice of item 6; true when the user asks for the help system.
bool ChooseSolarHelp(Console& screen, const ClimateState& state) {
    for (;;) {
        screen.Clear();
        screen.Locate(4, 6);
        screen.Print(state.itemLabels.at(kSolarItem - 1)).EndLine();
        screen.EndLine();
        screen.Locate(10, 12);
        screen.Print("Choose mode of data-entry:");
        screen.Locate(12, 16);
        screen.Print("(1) Routine keyboard entry");
        screen.Locate(14, 16);
        screen.Print("(2) Use help system");
        screen.Locate(16, 12);
        const int mode = MenuNumber(screen.InputNumber("Enter no.:   "));
        if (mode == 1) return false;
        if (mode == 2) return true;
    }
}

// The check of an item's row and the corrections, until the user says all is well.
void CheckEntries(Console& screen, ClimateBuild& b, int item, RowTexts& shown) {
    const char* columnPrompt =
        TenDayOrWeekly(b) ? "COLUMN no. (!!!) in error =    " : "Column no. in error =    ";
    for (;;) {
        screen.Locate(kPromptRow, 1);
        screen.Print("Please check your entries").EndLine();
        screen.EndLine();
        const int ok =
            MenuNumber(InputNumberOnRow(screen, kCorrectionRow, 1, "      All OK (1,0)?   "));
        BlankRowsFrom(screen, kPromptRow);
        if (ok == 1) return;
        if (ok != 0) continue;
        int c = 0;
        for (;;) {
            c = MenuNumber(InputNumberOnRow(screen, kPromptRow, 1, columnPrompt));
            if (c >= 1 && c <= 12) break;
            BlankRowsFrom(screen, kPromptRow);
        }
        const float v = ReadValue(screen, kCorrectionRow, "Enter correct value:    ", b, item);
        const int lastUsed = screen.Row() - 1;
        if (item == kDayLengthItem) b.dayLengths[c - 1] = CorrectedDayLengthText(v);
        shown[c - 1] = ShownNumber(v);
        RedrawValues(screen, shown);
        screen.BlankRow(kPromptRow);
        b.grid[item - 1][c - 1] = ToInt16(v);
        for (int r = kCorrectionRow; r <= std::max(kCorrectionRow, lastUsed); ++r)
            screen.BlankRow(r);
    }
}

}  // namespace

bool StorableValue(const ClimateBuild& build, int item, float value) {
    if (!FitsInt16(value)) return false;
    const float factor = build.faoSource ? FaoFactor(item) : 0.0f;
    return factor == 0 || FitsInt16(static_cast<double>(ToInt16(value)) * factor);
}

float FaoFactor(int item) {
    switch (item) {
        case 2:
            return Kf(1.2);
        case 6:
            return Kf(0.0418);
        case 10:
        case 11:
            return Kf(3.6);
        default:
            return 0;
    }
}

void ConvertFaoUnits(ClimateBuild& build) {
    for (int item = 1; item <= kClimateItems; ++item) {
        const double factor = FaoFactor(item);
        if (factor == 0) continue;
        for (int16_t& v : build.grid[item - 1]) v = ToInt16(static_cast<double>(v) * factor);
    }
}

void EnterClimateData(Console& screen, ClimateState& state) {
    ClimateBuild& b = state.build;
    for (int item = 1; item <= kClimateItems; ++item) {
        if (item == kSolarItem && b.solarHelp == SolarHelpState::None && !b.faoSource &&
            ChooseSolarHelp(screen, state)) {
            RunSolarHelp(screen, b);
            b.solarHelp = SolarHelpState::Fresh;
        }
        ShowItemScreen(screen, state, item);
        RowTexts shown;
        for (int j = 1; j <= 12; ++j) {
            if (item == kDayLengthItem) {
                ShowValue(screen, shown, j, ShownNumber(Keep(ReadNumber(b.dayLengths[j - 1]))));
                continue;
            }
            if (item == kSolarItem && b.solarHelp == SolarHelpState::Fresh) {
                ShowValue(screen, shown, j, ShownInteger(b.grid[item - 1][j - 1]));
                continue;
            }
            const float v = ReadValue(screen, kPromptRow, "Enter value:     ", b, item);
            BlankRowsFrom(screen, kPromptRow);
            ShowValue(screen, shown, j, ShownNumber(v));
            b.grid[item - 1][j - 1] = ToInt16(v);
        }
        if (b.solarHelp == SolarHelpState::Fresh) b.solarHelp = SolarHelpState::Used;
        CheckEntries(screen, b, item, shown);
    }
    if (b.faoSource) ConvertFaoUnits(b);
}

}  // namespace tav
