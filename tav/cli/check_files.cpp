/*
 * Reads one plant, soil or climate file and adds findings on what the reader would refuse or take
 * wrongly. Each of the three checkers first loads the lines through ReadLines and goes through
 * them at fixed columns, stopping early where the file ends too soon. Once past that point it has
 * the real parser read the file again by path, for its notes on a file cut short. The climate
 * checker also collects the values as it goes and, where the caller wants warnings, passes them on
 * to CheckPlausibility.
 */
#include "tav/cli/check_files.h"

#include <array>
#include <string_view>

#include "climate/plausibility.h"
#include "common/arith.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tav/cli/subcommand.h"
#include "tav/engine/cut_short.h"
#include "tav/engine/engine.h"
#include "tav/render/sowing_window.h"

namespace tav::cli {

namespace {

bool StartsWith(std::string_view s, std::string_view head) {
    return s.substr(0, head.size()) == head;
}

// The text of a number as a user wrote it: 999, 0.5, -3.
std::string ShownNumber(double v) {
    std::string s = TrimRight(NumberText(static_cast<float>(v)));
    return s.empty() || s[0] != ' ' ? s : s.substr(1);
}

// On failure the reason becomes a finding for the whole file and the result is false; the callers
// then return, as there are no lines to check.
bool ReadLines(const std::string& path, const std::string& shown, std::vector<std::string>& lines,
               Findings& out) {
    try {
        lines = ReadAllLines(path);
        return true;
    } catch (const FatalError& e) {
        out.push_back(
            {shown, 0, e.reason.empty() ? std::string("cannot be read: ") + e.what() : e.reason});
        return false;
    }
}

// One relationship block of a plant file: where its lines are and their ten fields each.
struct Block {
    long line = 0;  // the "Reln" line
    // Row 0 holds the ratings, row 1 the breakpoints and row 2 the parameters, from the lines
    // `line` + 1, + 2 and + 3.
    double field[3][10]{};
};

// `f` is the relationship's number, from 1; `texture` keeps quiet about a 999 in entries 9 and 10.
// With breakpoints 10, 20, 999 `used` is 2, so two breakpoints are compared and ratings 1 and 2
// checked; with 999 first it is 0 and rating 1 is still checked. The range test on ratings is a
// negation, so a value that is not a number fails it too.
void CheckBlock(const Block& b, int f, bool texture, const std::string& shown, Findings& out) {
    const double* y = b.field[0];
    const double* x = b.field[1];
    const std::string reln = "relationship " + std::to_string(f) + ": ";
    // The breakpoints the engine reads: up to the 999 end mark, at most eight.
    int used = 8;
    for (int k = 0; k < 8; ++k)
        if (x[k] == 999) {
            used = k;
            break;
        }
    for (int k = 8; k < 10 && used == 8 && !texture; ++k)
        if (x[k] == 999)
            out.push_back({shown, b.line + 2,
                           reln + "999 ends the breakpoints at entry " + std::to_string(k + 1) +
                               "; only the first eight are read, so the list has no end mark"});
    // Equal neighbours pass. With 10, 30, 20, 5 only breakpoint 3 (20 below 30) is reported, as
    // the loop ends at the first step down.
    for (int k = 1; k < used; ++k)
        if (x[k] < x[k - 1]) {
            out.push_back({shown, b.line + 2,
                           reln + "breakpoint " + std::to_string(k + 1) + " (" + ShownNumber(x[k]) +
                               ") is below breakpoint " + std::to_string(k) + " (" +
                               ShownNumber(x[k - 1]) + "); breakpoints must ascend"});
            break;
        }
    // Ratings 1 to `used` serve the breakpoints (the last one also beyond eight breakpoints).
    for (int k = 0; k < std::max(used, 1); ++k)
        if (!(y[k] >= 0 && y[k] <= 9))
            out.push_back({shown, b.line + 1,
                           reln + "rating " + std::to_string(k + 1) + " is " + ShownNumber(y[k]) +
                               "; ratings lie from 0 to 9"});
}

// The reader's signs of a file cut short (a last line without its line end, a last data line
// without a value), which it otherwise passes over.
void AddCutShortNotes(const std::vector<CutShortNote>& notes, const std::string& shown,
                      Findings& out) {
    for (const CutShortNote& note : notes) out.push_back({shown, note.line, note.text});
}

}  // namespace

void CheckPlantFile(const std::string& path, const std::string& shown, Findings& out) {
    std::vector<std::string> lines;
    if (!ReadLines(path, shown, lines, out)) return;
    if (lines.empty()) {
        out.push_back({shown, 0, "the plant file is empty"});
        return;
    }
    std::size_t i = 1;
    while (i < lines.size() && !StartsWith(lines[i], "***")) ++i;
    if (i >= lines.size()) {
        out.push_back({shown, static_cast<long>(lines.size()),
                       "no \"***\" line after the identification; the reader refuses the file"});
        return;
    }
    std::vector<Block> blocks;
    for (++i; i < lines.size(); ++i) {
        if (!StartsWith(lines[i], "Reln")) continue;
        Block b;
        b.line = static_cast<long>(i + 1);
        if (i + 3 >= lines.size()) {
            out.push_back({shown, b.line,
                           "relationship block " + std::to_string(blocks.size() + 1) +
                               " is cut short (three data lines expected after \"Reln\"); the "
                               "reader refuses the file"});
            return;
        }
        // Ten fields of 8 characters a line, with columns counted from 1: j = 0 starts at column
        // 1, j = 9 at column 73. The cast brings each value to single precision before it is
        // compared.
        for (int d = 0; d < 3; ++d)
            for (int j = 0; j < 10; ++j)
                b.field[d][j] = static_cast<float>(
                    ReadNumber(MidText(lines[i + 1 + static_cast<std::size_t>(d)],
                                       8 * static_cast<std::size_t>(j) + 1, 8)));
        blocks.push_back(b);
        // Steps over the data lines, so they are not searched for "Reln"; the loop's own ++i goes
        // on to the line after them.
        i += 3;
    }
    // This is parameter 7 of relationship 23. The size test guards the index; with fewer blocks
    // there is no relationship 23 for the value to matter to.
    const int qf =
        blocks.size() >= 23 ? ServedQualityFactor(static_cast<float>(blocks[22].field[2][6])) : 0;
    const std::size_t read = std::min<std::size_t>(blocks.size(), 25);
    for (std::size_t f = 1; f <= read; ++f) {
        const bool texture = f == 11 || (f == 23 && qf == 11);
        CheckBlock(blocks[f - 1], static_cast<int>(f), texture, shown, out);
    }
    // The parser comes after the returns above, so it is not called for a file without "***" or
    // with a short block.
    AddCutShortNotes(CutShortNotes(ParsePlantFile(path)), shown, out);
    if (blocks.size() < 4)
        out.push_back({shown, 0, "no relationship 4, so NLD (its parameter 1) is 0"});
    else if (blocks[3].field[2][0] == 0)
        out.push_back({shown, blocks[3].line + 3,
                       "NLD (relationship 4, parameter 1) is 0; the soil depth cannot be rated"});
}

void CheckSoilFile(const std::string& path, const std::string& shown, Findings& out) {
    std::vector<std::string> lines;
    if (!ReadLines(path, shown, lines, out)) return;
    // As the reader goes: the site line within the first ten lines, then "***" within the next
    // twenty; the data lines follow. A file that ends on the way is refused.
    std::size_t pos = 0;
    bool site = false;
    const auto refused = [&] {
        out.push_back({shown, static_cast<long>(lines.size()),
                       "the file ends before its data lines (\"***\"); the reader refuses it"});
    };
    for (int n = 0; n < 10 && !site; ++n) {
        if (pos >= lines.size()) return refused();
        site = StartsWith(lines[pos++], " 1.");
    }
    if (!site)
        out.push_back(
            {shown, 1, "no site line (\" 1.\" at the start of one of the first ten lines)"});
    long stars = 0;
    for (int n = 0; n < 20; ++n) {
        if (pos >= lines.size()) return refused();
        if (StartsWith(lines[pos++], "***")) {
            stars = static_cast<long>(pos);
            break;
        }
    }
    const std::size_t start = pos;
    bool depth = false;
    for (std::size_t i = start; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find(':') == std::string::npos) continue;
        const double item = ReadNumber(MidText(line, 5, 2));
        if (item > -0.5 && item < 50.5 && ToInt16(item) == 4) depth = true;
    }
    if (!depth)
        out.push_back({shown, stars, "no depth: no item-4 line (soil depth) among the data lines"});
    AddCutShortNotes(CutShortNotes(ParseSoilFile(path)), shown, out);
}

void CheckClimateFile(const std::string& path, const std::string& shown, int folderKind,
                      Findings& out, Findings* warnings) {
    ClimateValues values;
    // Counted from 1; 0 means the item was not found, and a warning about it then shows no line
    // number.
    std::array<long, 11> itemLine{};  // the values line of each item
    long latitudeLine = 0;
    std::vector<std::string> lines;
    if (!ReadLines(path, shown, lines, out)) return;
    const ClimateKindInfo* folder = ClimateKindInfoOf(folderKind);
    // A name without a dot gives npos, which min turns into the length, so the extension is empty
    // and substr does not throw.
    const std::string ext = shown.substr(std::min(shown.size(), shown.rfind('.')));
    if (folder && ext != folder->extension)
        out.push_back({shown, 0,
                       "a " + ext + " file in the folder of " + folder->extension + " files (" +
                           folder->periodDirectory + "/" + folder->dataKind + ")"});
    // The kind the first line names against the extension's: the command line refuses to run
    // such a file.
    const int byName = ClimateKindOfPath(shown), byHeader = KindOfHeader(path);
    if (byName != 0 && byHeader != 0 && byName != byHeader)
        out.push_back({shown, 1,
                       "the first line names kind " + std::to_string(byHeader) + " (" +
                           KindWords(byHeader) + ", " + ClimateKindInfoOf(byHeader)->extension +
                           "), not the kind " + std::to_string(byName) + " of its extension " +
                           ClimateKindInfoOf(byName)->extension});
    std::size_t i = 1;
    while (i < lines.size() && !StartsWith(lines[i], "***")) ++i;
    if (i >= lines.size()) {
        out.push_back({shown, static_cast<long>(lines.size()),
                       "the file ends before its data line \"***\"; the reader refuses it"});
        return;
    }
    // The latitude line of the identification (" 3. Latitude (deg.N/S):   42 N").
    for (std::size_t k = 0; k < i; ++k) {
        const std::string& l = lines[k];
        const auto colon = l.find(':');
        if (l.find("Latitude") == std::string::npos || colon == std::string::npos) continue;
        latitudeLine = static_cast<long>(k + 1);
        std::string text = TrimRight(l.substr(colon + 1));
        text.erase(0, text.find_first_not_of(' '));
        values.latitudeText = text;
        values.latitude = ReadLatitude(text);
        values.latitudeUnreadable = !values.latitude;
        break;
    }
    const std::size_t namesLine = i + 3;
    if (namesLine >= lines.size()) {
        out.push_back({shown, static_cast<long>(lines.size()),
                       "the file ends before the period names (three lines after \"***\")"});
        return;
    }
    // A name starts at column 6p - 5 and is five wide: period 1 at column 1, period 12 at column
    // 67. Only the first nameless period is reported.
    for (int p = 1; p <= 12; ++p)
        if (TrimRight(MidText(lines[namesLine], 6 * static_cast<std::size_t>(p) - 5, 5)).empty()) {
            out.push_back({shown, static_cast<long>(namesLine + 1),
                           "period " + std::to_string(p) + " has no name"});
            break;
        }
    bool seen[12]{};
    for (std::size_t j = namesLine + 1; j < lines.size(); ++j) {
        if (!StartsWith(lines[j], "CLIM")) continue;
        const int item = ToInt16(ReadNumber(MidText(lines[j], 5, 2)));
        if (j + 1 >= lines.size()) {
            out.push_back({shown, static_cast<long>(j + 1),
                           "item " + std::to_string(item) + " has no values line"});
            break;
        }
        // Takes the values line out of the search for "CLIM", also for an item number outside 1 to
        // 11, which is then passed over. From here on j is the index of the values line.
        const std::string& valuesText = lines[++j];
        if (item < 1 || item > 11) continue;
        seen[item] = true;
        itemLine[static_cast<std::size_t>(item - 1)] = static_cast<long>(j + 1);
        const bool whole = item != 5 && item != 6;
        for (int p = 1; p <= 12; ++p) {
            const std::string field = MidText(valuesText, 6 * static_cast<std::size_t>(p) - 5, 6);
            // The first blank field ends the item: one finding is made, and the periods from there
            // on are not read.
            if (TrimRight(field).empty()) {
                out.push_back({shown, static_cast<long>(j + 1),
                               "item " + std::to_string(item) + " has no value for period " +
                                   std::to_string(p)});
                break;
            }
            const float v = static_cast<float>(ReadNumber(field));
            values.items[static_cast<std::size_t>(item - 1)][static_cast<std::size_t>(p - 1)] = v;
            if (whole && !FitsInt16(v))
                out.push_back({shown, static_cast<long>(j + 1),
                               "item " + std::to_string(item) + ", period " + std::to_string(p) +
                                   ": " + ShownNumber(v) +
                                   " does not fit a whole number from -32768 to 32767"});
        }
    }
    const ParsedClimate parsed = ParseClimateFile(path);
    if (!parsed.error) AddCutShortNotes(CutShortNotes(parsed.input), shown, out);
    for (int item = 1; item <= 11; ++item)
        if (!seen[item])
            out.push_back({shown, 0,
                           "no item " + std::to_string(item) + " (no \"CLIM" +
                               std::string(item < 10 ? " " : "") + std::to_string(item) +
                               ".\" line)"});
    if (!warnings) return;
    // The folder's kind goes before the extension's; where the two differ, a finding has already
    // been made above.
    values.kind = ClimateKindInfoOf(folder ? folderKind : ClimateKindOfPath(shown));
    for (int p = 1; p <= 12; ++p)
        values.labels[static_cast<std::size_t>(p - 1)] =
            TrimRight(MidText(lines[namesLine], 6 * static_cast<std::size_t>(p) - 5, 5));
    if (values.kind)
        values.startPeriod =
            render::PeriodOfYearFromLabel(values.labels[0], values.kind->periodsPerYear);
    for (const PlausibilityWarning& w : CheckPlausibility(values)) {
        // Item 0 is a warning on the latitude; the others take the values line noted while
        // reading.
        const long line =
            w.item == 0 ? latitudeLine : itemLine[static_cast<std::size_t>(w.item - 1)];
        warnings->push_back({shown, line, w.text});
    }
}

}  // namespace tav::cli
