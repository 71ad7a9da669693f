/*
 * Checks the rows of a climate table and turns each run of twelve good ones into a climate build,
 * collecting faults as problems instead of throwing. Records are pulled one at a time: the header
 * gives each known column its field position, then rows are gathered into a group by file and
 * kind, and the group is checked when the next one begins. The group loop and the station checks
 * append to one shared problem list, and a station counts as good only if the list did not grow
 * while it was checked. The list is therefore trimmed between stations, not during one. At the end
 * one problem anywhere empties the list of stations.
 */
#include "climate/table_station.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "climate/climate_dialogue.h"
#include "climate/data_entry.h"
#include "climate/site_texts.h"
#include "common/arith.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/shown_text.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"

namespace tav {

namespace {

constexpr int kFloodingItem = 4;
// The limit for the name as typed in the file column; the kind's extension is added afterwards and
// does not count towards it.
constexpr std::size_t kFileNameMax = 8;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Checks the cells of one table and appends each fault to the caller's problem list. It holds the
// header, the options and that list by reference, so all three must outlive it.
class Checker {
  public:
    Checker(const TableHeader& header, const TableOptions& options,
            std::vector<TableProblem>& problems)
        : header_(header), options_(options), problems_(problems) {}

    // The cell of the column in the row; nullopt when the table has no such column.
    std::optional<std::string> Cell(const CsvRecord& row, int column) const {
        // A position of -1 marks a column the header lacks. A row shorter than the header gives
        // nullopt too, so a ragged row can be read for its file and kind without indexing past its
        // fields.
        const int at = header_.position[static_cast<std::size_t>(column)];
        if (at < 0 || static_cast<std::size_t>(at) >= row.fields.size()) return std::nullopt;
        return row.fields[static_cast<std::size_t>(at)];
    }
    std::string Text(const CsvRecord& row, int column) const {
        return Cell(row, column).value_or(std::string());
    }

    void Report(const CsvRecord& row, int column, std::string reason) {
        // A fault in a column the table lacks is filed under field 0, as max(-1, 0) gives, so it
        // sorts to the front of its line.
        const int at = header_.position[static_cast<std::size_t>(column)];
        problems_.push_back({row.line, static_cast<std::size_t>(std::max(at, 0)),
                             kTableColumns[static_cast<std::size_t>(column)], std::move(reason)});
    }

    // A number typed at one of CLIMATE's prompts for a whole number within lo to hi.
    std::optional<int> Whole(const CsvRecord& row, int column, int lo, int hi,
                             const std::string& range) {
        // The tests go from blank to number to whole to range, and the first that fails is the one
        // report for the cell. The range test must come before the cast to int: a huge entry such
        // as 1e30 is whole, and converting it would be undefined. With lo 1 and hi 12, "13" gets
        // the caller's range text and "2.5" is refused as not whole.
        const std::string t = Text(row, column);
        if (t.find_first_not_of(" \t") == std::string::npos) {
            Report(row, column, "no value");
            return std::nullopt;
        }
        const std::optional<double> v = ParseEntry(t);
        if (!v) {
            Report(row, column, "not a number: " + Quoted(t));
            return std::nullopt;
        }
        if (*v != std::floor(*v)) {
            Report(row, column, "not a whole number: " + t);
            return std::nullopt;
        }
        if (*v < lo || *v > hi) {
            Report(row, column, range);
            return std::nullopt;
        }
        return static_cast<int>(*v);
    }

    // The kind of a row as the grouping sees it, without reporting anything.
    static std::optional<int> KindOf(const std::string& t) {
        // These are the tests that Whole applies to the kind column, but silent: the row is read
        // here for grouping and again when its station is checked, and a report here would give
        // the same fault twice.
        const std::optional<double> v = ParseEntry(t);
        if (!v || t.find_first_not_of(" \t") == std::string::npos || *v != std::floor(*v) ||
            *v < 1 || *v > 6)
            return std::nullopt;
        return static_cast<int>(*v);
    }

    // Checks every column of one group and gives its build, or nullopt if any problem was added.
    // The rows must number at least one and at most twelve, since the row index is also the column
    // index in the grid.
    std::optional<ClimateBuild> Station(const std::vector<const CsvRecord*>& rows);

  private:
    std::optional<float> Item(const CsvRecord& row, int item, const ClimateBuild& b);
    void TextColumn(const std::vector<const CsvRecord*>& rows, int column, ClimateBuild& b);
    bool Agree(const std::vector<const CsvRecord*>& rows, int column, bool numeric);

    const TableHeader& header_;
    const TableOptions& options_;
    std::vector<TableProblem>& problems_;
};

// Why CLIMATE would refuse the identification text, or empty when it takes it.
std::string TextProblem(int column, const std::string& value) {
    const SiteText field = SiteTextOfColumn(column);
    const std::size_t limit = SiteTextLimit(field);
    // A limit of 0 means the field has no length limit of its own.
    if (limit > 0 && value.size() > limit)
        return "longer than " + std::to_string(limit) + " characters (" +
               std::to_string(value.size()) + ")";
    // A comma is only remembered while the scan goes on, so that a control character later in the
    // text is the fault named. "a,b" followed by a line break is reported for the line break, not
    // for the comma.
    bool comma = false;
    for (const char c : value) {
        if (!SiteTextRefuses(field, c)) continue;
        if (c != ',') return "holds a control character or a line break";
        comma = true;
    }
    if (comma) return "holds a comma";
    // A C1 control (0x9B is a terminal's CSI) drives a terminal as a C0 one does.
    if (HoldsControlCharacter(value)) return "holds a control character or a line break";
    return {};
}

// True when every row holds the first row's value in the column (the same number, for a numeric
// column whose cells are numbers); the rows that differ are reported.
bool Checker::Agree(const std::vector<const CsvRecord*>& rows, int column, bool numeric) {
    // Cells with equal text agree at once; in a numeric column so do cells of equal value, such as
    // "45" and "45.0". A blank cell is kept out of the comparison by value, so it counts as
    // different from a first row that holds a number. The loop goes on after a difference so that
    // each differing row gets its own report.
    const std::string first = Text(*rows[0], column);
    const std::optional<double> firstValue = numeric ? ParseEntry(first) : std::nullopt;
    bool all = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::string t = Text(*rows[r], column);
        if (t == first) continue;
        if (numeric && firstValue && ParseEntry(t) == firstValue &&
            t.find_first_not_of(" \t") != std::string::npos)
            continue;
        Report(*rows[r], column,
               "differs from the station's first row (line " + std::to_string(rows[0]->line) +
                   "): " + Quoted(t) + " where that row has " + Quoted(first));
        all = false;
    }
    return all;
}

std::optional<float> Checker::Item(const CsvRecord& row, int item, const ClimateBuild& b) {
    // The limits apply to the value after conversion to the file's unit, while the messages quote
    // the cell as it was typed. The build is passed in because the last test depends on it, so
    // Station must set the kind and the FAO flag before it reads any item.
    const int column = ItemColumn(item);
    const std::string t = Text(row, column);
    if (t.find_first_not_of(" \t") == std::string::npos) {
        Report(row, column, "no value");
        return std::nullopt;
    }
    const std::optional<double> typed = ParseEntry(t);
    if (!typed) {
        Report(row, column, "not a number: " + Quoted(t));
        return std::nullopt;
    }
    const float v = ToFileUnit(options_.units, item, Keep(*typed));
    if (item == kFloodingItem && (v < 0 || v > 1)) {
        Report(row, column, "not 1 or 0: " + t);
        return std::nullopt;
    }
    // A day length is no whole number: its own limit is its field, written as a plain number
    // (1e30 would fit it as " 1E+30").
    const std::string dayLength = item == kDayLengthItem ? CorrectedDayLengthText(v) : "0";
    // Items other than day length carry the text "0" here, which passes both tests. A day length
    // goes on to the whole-number test below as well, because Station also stores it in the grid.
    if (dayLength.empty() || dayLength.find_first_not_of(" -.0123456789") != std::string::npos) {
        Report(row, column, "does not fit the 6 characters of a day length: " + t);
        return std::nullopt;
    }
    if (!FitsInt16(v)) {
        Report(row, column, "does not fit a whole number from -32768 to 32767: " + t);
        return std::nullopt;
    }
    if (!StorableValue(b, item, v)) {
        Report(row, column,
               "does not fit a whole number from -32768 to 32767 after the FAO " +
                   std::string("conversion: ") + t);
        return std::nullopt;
    }
    return v;
}

void Checker::TextColumn(const std::vector<const CsvRecord*>& rows, int column, ClimateBuild& b) {
    // The first row's text is stored even when it was reported, which does no harm: the report
    // makes Station drop the whole build.
    const std::string first = Text(*rows[0], column);
    const std::string problem = TextProblem(column, first);
    if (!problem.empty()) Report(*rows[0], column, problem);
    Agree(rows, column, false);
    TextOfColumn(b, column) = first;
}

std::optional<ClimateBuild> Checker::Station(const std::vector<const CsvRecord*>& rows) {
    // The count is taken before the first check, and the checks do not stop at a fault, so one
    // pass reports what is wrong in all columns of the station. Comparing the count at the end
    // works because nothing shortens the list in between.
    const std::size_t before = problems_.size();
    const CsvRecord& first = *rows[0];
    ClimateBuild b;

    const std::string file = Text(first, kFileColumn);
    // The name tests are chained, so one name gets one report, the first that applies.
    if (file.empty())
        Report(first, kFileColumn, "no file name");
    else if (file.size() > kFileNameMax)
        Report(first, kFileColumn, "longer than 8 characters: " + Quoted(file));
    else if (!IsPlainFileName(file) || HoldsControlCharacter(file))
        Report(first, kFileColumn, "not a plain file name (a path, . or ..): " + Quoted(file));
    else if (file.find_first_of(" \t") != std::string::npos)
        // A catalogue line ends its file name at the first blank.
        Report(first, kFileColumn,
               "holds a blank, which no catalogue line can list: " + Quoted(file));

    // A refused kind leaves b.kind unset. The period checks are then skipped, since the number of
    // periods in a year is not known, while latitude, texts and items are still checked.
    const std::optional<int> kind =
        Whole(first, kKindColumn, 1, 6, "not a kind of climate file (1 to 6)");
    if (kind) {
        b.kind = ClimateKindInfoOf(*kind);
        if (options_.fao && *kind != 2)
            Report(first, kKindColumn, "--fao takes monthly averages (kind 2) only");
        b.faoSource = options_.fao && *kind == 2;
        b.storedName = UpperCase(file) + b.kind->extension;
    }

    // The first row's latitude is checked even when other rows differ from it, so that neither
    // fault hides the other.
    const auto latitude =
        Whole(first, kLatitudeColumn, -60, 60, "outside 60 to -60 (whole degrees)");
    // Agree stands on the left of && so that it runs, and reports differing rows, even when the
    // first row's latitude was refused.
    if (Agree(rows, kLatitudeColumn, true) && latitude) SetLatitude(b, *latitude);

    if (b.kind) {
        const int year = b.kind->periodsPerYear;
        const std::string range = "not a period of the year (1 to " + std::to_string(year) + ")";
        // Stays empty when the first row's period is refused; later rows are then checked for
        // range only, as there is nothing to count from.
        std::optional<int> start;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::optional<int> p = Whole(*rows[r], kPeriodColumn, 1, year, range);
            if (!p) continue;
            if (r == 0) {
                if (*kind == 2 && *p != 1)
                    Report(*rows[r], kPeriodColumn,
                           "a station of monthly averages starts in month 1, not " +
                               std::to_string(*p));
                else
                    start = *p;
                continue;
            }
            if (!start) continue;
            // Counts from the first row, not from the row before, so one mistyped period gives one
            // report and not two. The remainder wraps past the year's end: with 12 periods, start
            // 11 and r = 3, (11 - 1 + 3) % 12 + 1 = 2.
            const int expected = (*start - 1 + static_cast<int>(r)) % year + 1;
            if (*p != expected)
                Report(*rows[r], kPeriodColumn,
                       std::to_string(*p) + " where the period after line " +
                           std::to_string(rows[r - 1]->line) + "'s is " + std::to_string(expected));
        }
        if (start) b.startPeriod = *start;
    }

    for (int c = kFirstTextColumn; c < kTableColumnCount; ++c) TextColumn(rows, c, b);

    // The day lengths as typed, before rounding to the grid's whole numbers; an empty entry means
    // the cell was blank, which is allowed for this item alone.
    std::array<std::optional<float>, kClimateColumns> typedDayLengths;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int i = 1; i <= kClimateItems; ++i) {
            if (i == kDayLengthItem) {
                const std::string t = Text(*rows[r], ItemColumn(i));
                if (t.find_first_not_of(" \t") == std::string::npos) continue;
            }
            const std::optional<float> v = Item(*rows[r], i, b);
            if (!v) continue;
            b.grid[static_cast<std::size_t>(i - 1)][r] = ToInt16(*v);
            if (i == kDayLengthItem) typedDayLengths[r] = *v;
        }
    }
    // Nothing below may run after a problem: b.kind is dereferenced there, and it is known to be
    // set only because a refused kind has added to the list.
    if (problems_.size() != before) return std::nullopt;

    b.periodLabels = PeriodLabels(*b.kind, b.startPeriod);
    // Day lengths are first calculated for all twelve periods from the latitude, then the typed
    // ones are laid over them. A table that gives only the third row's day length keeps the
    // calculated text for the other eleven.
    b.dayLengths = DayLengths(*b.kind, b.startPeriod, b.latitude);
    for (std::size_t j = 0; j < typedDayLengths.size(); ++j)
        if (typedDayLengths[j]) b.dayLengths[j] = CorrectedDayLengthText(*typedDayLengths[j]);
    if (b.faoSource) ConvertFaoUnits(b);
    return b;
}

std::optional<TableHeader> ReadHeader(const CsvRecord& header,
                                      std::vector<TableProblem>& problems) {
    TableHeader h;
    // -1 means not found yet. It serves both the test for a second column of the same name and the
    // later test for missing ones.
    h.position.fill(-1);
    h.fields = header.fields.size();
    const std::size_t before = problems.size();
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        std::string name = header.fields[f];
        const auto b = name.find_first_not_of(" \t");
        name = b == std::string::npos ? std::string() : name.substr(b);
        name.erase(name.find_last_not_of(" \t") + 1);
        // Only the letters A to Z are lowered, by their fixed distance of 32 in ASCII, so the
        // match does not depend on the locale.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        // A column without a name (a spreadsheet's empty trailing column) is passed over; its
        // cells must then be empty.
        if (name.empty()) {
            h.unnamed.push_back(f);
            continue;
        }
        const int column = TableColumnIndex(name);
        if (column < 0) {
            problems.push_back(
                {header.line, f, header.fields[f], "not a column of a climate table"});
            continue;
        }
        int& at = h.position[static_cast<std::size_t>(column)];
        if (at >= 0) {
            problems.push_back({header.line, f, name, "a second column of that name"});
            continue;
        }
        at = static_cast<int>(f);
    }
    // Missing columns are filed one field past the header's last, which puts them after the faults
    // of the columns that are there.
    for (int c = 0; c < kTableColumnCount; ++c)
        if (RequiredColumn(c) && h.position[static_cast<std::size_t>(c)] < 0)
            problems.push_back({header.line, header.fields.size(),
                                kTableColumns[static_cast<std::size_t>(c)],
                                "the table has no such column"});
    if (problems.size() != before) return std::nullopt;
    return h;
}

}  // namespace

namespace {

// Table order: by line, then by field within the line. The stable sorts that use it keep problems
// of the same cell in the order they were reported.
bool ProblemBefore(const TableProblem& a, const TableProblem& b) {
    return a.line != b.line ? a.line < b.line : a.field < b.field;
}

// Keeps the first kShownProblems problems in table order and counts the rest, once the list has
// grown well beyond them: a table bad everywhere is checked in little memory.
void KeepFirstProblems(CheckedTable& out, bool now) {
    // With a limit of N, a list of 8N + 3 problems is cut to N and 7N + 3 are added to the count.
    // Cutting early loses nothing that would be shown: a dropped problem already has N before it,
    // and later finds can only push it further back. With `now` set, any excess over N is cut.
    if (out.problems.size() <= kShownProblems || (!now && out.problems.size() < 8 * kShownProblems))
        return;
    std::stable_sort(out.problems.begin(), out.problems.end(), ProblemBefore);
    out.moreProblems += out.problems.size() - kShownProblems;
    out.problems.resize(kShownProblems);
}

}  // namespace

// Feeds records already in memory through the same check; each one is copied, so the caller's
// vector is left as it was.
CheckedTable CheckTable(const std::vector<CsvRecord>& records, const TableOptions& options) {
    std::size_t r = 0;
    return CheckTableRecords(
        [&](CsvRecord& record) {
            if (r >= records.size()) return false;
            record = records[r++];
            return true;
        },
        options);
}

CheckedTable CheckTableRecords(const std::function<bool(CsvRecord&)>& next,
                               const TableOptions& options) {
    CheckedTable out;
    CsvRecord headerRecord;
    if (!next(headerRecord)) {
        out.problems.push_back({1, 0, "", "the table is empty: no header, no stations"});
        return out;
    }
    const std::optional<TableHeader> header = ReadHeader(headerRecord, out.problems);
    // Without a usable header no cell can be matched to a column, so the rows are not read at all.
    if (!header) return out;
    Checker checker(*header, options, out.problems);

    // Consecutive rows of the same file (as stored: letters upper-cased) and kind, twelve at a
    // time; each group is checked as soon as the next one begins, so that only one is held.
    struct Group {
        // Held by value, because the reading loop reuses its one record; never more than twelve,
        // as a full group is finished before the next row is added.
        std::vector<CsvRecord> rows;
        bool whole = true;  // every row has as many fields as the header
    };
    Group group;
    std::size_t groups = 0;
    std::map<std::string, std::size_t> made;  // path of each station's file -> its first line
    // Checks the gathered group and keeps its station if it is good. A group with a row of the
    // wrong field count gets no cell checks, since its cells may stand under the wrong columns and
    // would give misleading reports. The caller clears the group afterwards.
    const auto finishGroup = [&] {
        if (group.rows.empty()) return;
        const CsvRecord& first = group.rows[0];
        std::vector<const CsvRecord*> rows;
        for (const CsvRecord& row : group.rows) rows.push_back(&row);
        if (rows.size() != kClimateColumns) {
            checker.Report(first, kFileColumn,
                           "the station " + Quoted(checker.Text(first, kFileColumn)) + " has " +
                               std::to_string(rows.size()) +
                               " rows; a station is 12 consecutive rows of one file and kind");
            // Its values are checked all the same, so that a missing period hides no other
            // fault (a latitude out of range, a bad value).
            if (group.whole) checker.Station(rows);
            return;
        }
        if (!group.whole) return;
        std::optional<ClimateBuild> build = checker.Station(rows);
        if (!build) return;
        const std::string path = ClimateFilePath(*build);
        // emplace leaves an existing entry alone, so a third station of the same path is also
        // referred to the first one's line. Twenty-four consecutive rows of one file and kind come
        // here as two groups, and the second is reported.
        const auto [at, fresh] = made.emplace(path, first.line);
        if (!fresh) {
            checker.Report(first, kFileColumn,
                           build->storedName + " is made by the station at line " +
                               std::to_string(at->second) + " already");
            return;
        }
        // A table with problems writes nothing: its stations need not be kept.
        if (out.problems.empty() && out.moreProblems == 0) {
            std::array<std::size_t, 12> lines{};
            for (std::size_t r = 0; r < rows.size() && r < lines.size(); ++r)
                lines[r] = rows[r]->line;
            out.stations.push_back({first.line, std::move(*build), lines});
        }
    };
    std::string lastKey;
    CsvRecord row;
    while (next(row)) {
        // A row of empty fields only (a spreadsheet's empty row) is no period of any station.
        if (std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) {
                return f.find_first_not_of(" \t") == std::string::npos;
            }))
            continue;
        for (const std::size_t f : header->unnamed)
            if (f < row.fields.size() &&
                row.fields[f].find_first_not_of(" \t") != std::string::npos) {
                out.problems.push_back({row.line, f, "",
                                        "a value in column " + std::to_string(f + 1) +
                                            ", which has no name in the header"});
                KeepFirstProblems(out, false);
            }
        const std::string kindText = checker.Text(row, kKindColumn);
        const std::optional<int> kind = Checker::KindOf(kindText);
        // The kind enters the key as a number, so "2" and "2.0" fall in one group. A refused kind
        // enters as its text behind "?", which keeps it apart from the valid numbers: file "abc"
        // with kind "x" gives "ABC", a line break and "?x".
        const std::string key = UpperCase(checker.Text(row, kFileColumn)) + '\n' +
                                (kind ? std::to_string(*kind) : "?" + kindText);
        // A group ends when the key changes or when it holds twelve rows. On the first row there
        // is no group yet and finishGroup returns at once.
        if (groups == 0 || key != lastKey || group.rows.size() == kClimateColumns) {
            finishGroup();
            KeepFirstProblems(out, false);
            group.rows.clear();
            group.whole = true;
            ++groups;
        }
        lastKey = key;
        // The row still joins its group, so the station's row count stays right and no false
        // report of a missing row follows.
        if (row.fields.size() != header->fields) {
            out.problems.push_back({row.line, 0, "",
                                    std::to_string(row.fields.size()) +
                                        " fields where the header has " +
                                        std::to_string(header->fields)});
            group.whole = false;
        }
        group.rows.push_back(std::move(row));
    }
    // The last group has no following row to finish it.
    finishGroup();

    if (groups == 0) {
        out.problems.push_back(
            {headerRecord.line, 0, "", "the table holds no stations, only its header"});
        return out;
    }
    // Needed even when nothing is cut, because KeepFirstProblems leaves a short list unsorted.
    // Problems are not found in table order: a wrong field count in the first row of a new group
    // is added after the old group's, but a value under a nameless column is added before the old
    // group is checked.
    std::stable_sort(out.problems.begin(), out.problems.end(), ProblemBefore);
    KeepFirstProblems(out, true);
    // Stations kept before the first problem turned up are dropped here, so the caller gets either
    // all stations or none.
    if (!out.problems.empty()) out.stations.clear();
    return out;
}

}  // namespace tav
