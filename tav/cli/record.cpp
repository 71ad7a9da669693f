/*
 * Reads a climate record, which is a climate table with a year column, and predicts every year of
 * it for each combination of plant, soil and station. RunRecordChoices settles the options and
 * calls RunRecord, which gets the checked stations from ReadClimateRecord and goes through the
 * combinations in a fixed order. Threads share out the years of one combination, and their results
 * are joined in year order. Depending on format and table, either the runs themselves or a summary
 * of the years is written. A shard makes a slice of the combinations and adds a sidecar for its
 * piece.
 */
#include "tav/cli/record.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <thread>

#include "batch/fingerprint.h"
#include "batch/output_file.h"
#include "climate/climate_state.h"
#include "climate/table_columns.h"
#include "climate/table_csv.h"
#include "climate/table_import.h"
#include "climate/table_station.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/plant_file.h"
#include "formats/soil_file.h"
#include "tav/cli/piece.h"
#include "tav/cli/run_list.h"
#include "tav/cli/subcommand.h"
#include "tav/engine/prediction.h"
#include "tav/engine/record_risk.h"
#include "tav/render/csv/result_csv.h"
#include "tav/render/html/record_page.h"
#include "tav/render/json/json_writer.h"
#include "tav/render/json/result_json.h"
#include "tav/render/result_fields.h"

namespace tav::cli {

namespace {

// Something wrong in the record. Line and field serve to sort the messages into reading order;
// only the line is printed.
struct Problem {
    std::size_t line = 0;
    std::size_t field = 0;
    std::string text;  // "column: reason" or "reason"
};

std::string TrimmedText(const std::string& s) {
    return std::string(render::Trimmed(s));
}

// Changes the letters A to Z alone, so the result does not depend on the locale and other bytes
// stay as they are.
std::string LowerText(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The year of a row: a whole number from 1 to 9999.
std::optional<int> YearOf(const std::string& cell) {
    // The limit of four digits also keeps std::stoi from overflowing. "0012" gives 12, while "0",
    // "-5", "1999.0" and "12345" give no year.
    const std::string t = TrimmedText(cell);
    if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int y = std::stoi(t);
    if (y < 1) return std::nullopt;
    return y;
}

// The rows of one year of one station, in table order.
struct YearRows {
    int year = 0;
    std::vector<CsvRecord> rows;
};

// The map sorts the years, so rows may come in any order in the table: walking byYear goes through
// them in ascending order, while the vector holds them as they first came.
struct StationRows {
    std::string station;                // the first row's file cell
    std::map<int, std::size_t> byYear;  // year -> index into years
    std::vector<YearRows> years;
};

// Tells whether two years may belong to one station: same kind, latitude, starting period and text
// columns. The climate figures are not compared, since they are what differs from year to year.
bool SameStation(const ClimateBuild& a, const ClimateBuild& b) {
    if (a.kind != b.kind || a.latitude != b.latitude || a.startPeriod != b.startPeriod)
        return false;
    for (int c = kFirstTextColumn; c < kTableColumnCount; ++c)
        if (TextOfColumn(a, c) != TextOfColumn(b, c)) return false;
    return true;
}

}  // namespace

// Returns all stations or none: whenever a message is added, the result is empty. A table that
// cannot be parsed, an empty one or one without a year column ends the reading at once; later
// problems are collected so that one call reports them together.
std::vector<RecordStation> ReadClimateRecord(const std::string& path,
                                             std::vector<std::string>& messages) {
    const std::string text = ReadTableFile(path);
    const CsvTable csv = ParseCsv(text);
    if (csv.error) {
        messages.push_back(path + ":" + std::to_string(csv.error->line) + ": " + csv.error->reason);
        return {};
    }
    if (csv.records.empty()) {
        messages.push_back(path + ":1: the record is empty");
        return {};
    }
    std::vector<Problem> problems;
    // The year column is the record's own: it is taken out of every row before the rows are
    // checked as the stations of a climate table.
    const CsvRecord& head = csv.records.front();
    int yearAt = -1;
    // The first year column is the one used. A second one is reported and the search goes on, so a
    // third would be reported too.
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
        if (UpperCase(TrimmedText(head.fields[i])) != "YEAR") continue;
        if (yearAt >= 0)
            problems.push_back({head.line, i, "year: the column is named twice"});
        else
            yearAt = static_cast<int>(i);
    }
    if (yearAt < 0) {
        messages.push_back(path + ":" + std::to_string(head.line) +
                           ": year: a climate record needs a year column");
        return {};
    }
    // Works on a copy, since the row as read is still needed for its year cell. A row too short to
    // reach the year column is returned unchanged.
    const auto withoutYear = [yearAt](CsvRecord r) {
        if (static_cast<std::size_t>(yearAt) < r.fields.size())
            r.fields.erase(r.fields.begin() + yearAt);
        return r;
    };
    const CsvRecord header = withoutYear(head);
    // These positions count in the header without its year column, so they fit only rows that went
    // through withoutYear. With the columns year, file, kind they are 0 and 1, while yearAt is 0
    // in the rows as read. They stay -1 when the column is absent, and cellAt then gives an empty
    // text.
    int fileAt = -1, kindAt = -1;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const int c = TableColumnIndex(LowerText(TrimmedText(header.fields[i])));
        if (c == kFileColumn) fileAt = static_cast<int>(i);
        if (c == kKindColumn) kindAt = static_cast<int>(i);
    }
    const auto cellAt = [](const CsvRecord& r, int at) {
        return at >= 0 && static_cast<std::size_t>(at) < r.fields.size()
                   ? r.fields[static_cast<std::size_t>(at)]
                   : std::string();
    };

    // The rows grouped by station (file and kind) and year, in the order they first come.
    std::vector<StationRows> stations;
    std::map<std::string, std::size_t> stationIndex;
    // Record 0 is the header, so the rows start at 1.
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& row = csv.records[r];
        const std::optional<int> year = YearOf(cellAt(row, yearAt));
        if (!year) {
            problems.push_back({row.line, static_cast<std::size_t>(yearAt),
                                "year: not a year (a whole number from 1 to 9999): \"" +
                                    cellAt(row, yearAt) + "\""});
            continue;
        }
        CsvRecord rest = withoutYear(row);
        const std::string file = TrimmedText(cellAt(rest, fileAt));
        // The file cell is compared without regard to case. The separator keeps two different
        // pairs from running together into one key, as "a1" with "2" and "a" with "12" would.
        const std::string key = UpperCase(file) + '\x1f' + TrimmedText(cellAt(rest, kindAt));
        // The current size is the index the station will have if the key is new. If the key is
        // known, emplace keeps the old index and nothing is appended.
        auto [at, added] = stationIndex.emplace(key, stations.size());
        if (added) stations.push_back({file, {}, {}});
        // The reference holds only for this row, because a new station on a later row may move the
        // vector's storage.
        StationRows& s = stations[at->second];
        auto [y, newYear] = s.byYear.emplace(*year, s.years.size());
        if (newYear) s.years.push_back({*year, {}});
        s.years[y->second].rows.push_back(std::move(rest));
    }

    std::vector<RecordStation> out;
    for (StationRows& s : stations) {
        RecordStation station;
        station.station = s.station;
        std::optional<ClimateBuild> first;
        int firstYear = 0;
        std::size_t firstYearLine = 0;
        int previous = 0;
        // Each year is checked as a climate table of its own. A year that fails is skipped with
        // `continue`, so the years after it are still checked.
        for (const auto& [year, index] : s.byYear) {
            const YearRows& y = s.years[index];
            const std::size_t line = y.rows.front().line;
            // Zero means that no year came before, which is unambiguous because YearOf gives 1 or
            // more. After 2001, the year 2003 reports "year 2002" missing, and 2005 reports "years
            // 2002 to 2004".
            if (previous != 0 && year != previous + 1)
                problems.push_back(
                    {line, 0,
                     "year: " +
                         (year == previous + 2 ? "year " + std::to_string(previous + 1)
                                               : "years " + std::to_string(previous + 1) + " to " +
                                                     std::to_string(year - 1)) +
                         " of station " + s.station + " missing (the record has " +
                         std::to_string(previous) + ", then " + std::to_string(year) + ")"});
            // Set before the checks that can skip the year, so a faulty year is not also reported
            // as missing.
            previous = year;
            if (y.rows.size() != 12) {
                problems.push_back({line, 0,
                                    "period: year " + std::to_string(year) + " of station " +
                                        s.station + " has " + std::to_string(y.rows.size()) +
                                        (y.rows.size() == 1 ? " row" : " rows") +
                                        ", not one for each of its twelve periods"});
                continue;
            }
            // The header and the twelve rows of this year form a table of thirteen records. The
            // rows keep the line numbers they had in the record, so the problems found here point
            // into the user's file.
            std::vector<CsvRecord> table;
            table.reserve(13);
            table.push_back(header);
            table.insert(table.end(), y.rows.begin(), y.rows.end());
            CheckedTable checked = CheckTable(table, TableOptions{});
            if (!checked.problems.empty()) {
                for (const TableProblem& p : checked.problems)
                    problems.push_back({p.line, p.field,
                                        (p.column.empty() ? "" : p.column + ": ") + p.reason +
                                            " (year " + std::to_string(year) + ")"});
                continue;
            }
            // Makes sure that taking the front station below is valid and that it stands for the
            // whole year.
            if (checked.stations.size() != 1) {
                problems.push_back({line, 0,
                                    "year " + std::to_string(year) + " of station " + s.station +
                                        " is not one station of twelve periods"});
                continue;
            }
            const ClimateBuild& build = checked.stations.front().build;
            const int kind = build.kind->kind;
            if (kind != 1 && kind != 3 && kind != 5) {
                problems.push_back({line, 0,
                                    "kind: a climate record holds actual years (kind 1, 3 or 5), "
                                    "not kind " +
                                        std::to_string(kind)});
                continue;
            }
            // The first year that passed the checks becomes the pattern for the station. Its kind
            // and climate path are used for all years, which is why SameStation must hold for the
            // others.
            if (!first) {
                first = build;
                firstYear = year;
                firstYearLine = line;
                station.kind = kind;
                station.climatePath = ClimateFilePath(build);
            } else if (!SameStation(*first, build)) {
                problems.push_back(
                    {line, 0,
                     "year " + std::to_string(year) + " of station " + s.station +
                         ": the latitude, starting period and texts must be those of year " +
                         std::to_string(firstYear) + " (line " + std::to_string(firstYearLine) +
                         ")"});
                continue;
            }
            // Once there is a problem nothing will be returned, so the conversion is left out, but
            // the checks go on to find further problems.
            if (!problems.empty()) continue;
            // The year's climate file as `climate import` writes it, read as `tav predict` reads
            // that file.
            station.years.push_back(
                {year, line, ClimateInputOfText(station.climatePath, StationFileText(build))});
        }
        out.push_back(std::move(station));
    }
    if (!problems.empty()) {
        // Problems were found station by station, so they are put back into the order of the
        // table. The sort is stable: two problems of the same cell stay in the order they were
        // found.
        std::stable_sort(problems.begin(), problems.end(), [](const Problem& a, const Problem& b) {
            return a.line != b.line ? a.line < b.line : a.field < b.field;
        });
        for (const Problem& p : problems)
            messages.push_back(path + ":" + std::to_string(p.line) + ": " + p.text);
        return {};
    }
    // Reached when the table has a header and no rows.
    if (out.empty()) messages.push_back(path + ": the record holds no station");
    return out;
}

namespace {

// What a year's run leaves: its seasons for the summary, its bytes for the runs' output.
struct YearOutcome {
    YearSeasons seasons;
    std::string bytes;    // the run's rows or JSON line
    std::string message;  // the error of a failed run
};

// Puts `,year` after the first field (the run number) of each CSV row of `rows`.
std::string WithYearColumn(const std::string& rows, const std::string& year) {
    std::string out;
    // Room for twelve rows, each longer by the year and a comma; more rows would only make the
    // string grow.
    out.reserve(rows.size() + 12 * (year.size() + 1));
    bool rowStart = true, quoted = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const char c = rows[i];
        out += c;
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (rowStart && c == ',') {
            out += year;
            out += ',';
            rowStart = false;
        }
        if (c == '\n') rowStart = true;
    }
    return out;
}

// Puts "year" after the run number of a JSON object.
std::string WithYearMember(const std::string& line, int year) {
    // Turns `{"run":7,"plant":...` into `{"run":7,"year":1999,"plant":...`. The searched text
    // cannot occur inside a JSON string, where its quotes would be escaped. A line without it is
    // returned as it is.
    const std::size_t at = line.find(",\"plant\":");
    if (at == std::string::npos) return line;
    return line.substr(0, at) + ",\"year\":" + std::to_string(year) + line.substr(at);
}

// The share with four decimals: 7 of 30 years give 0.2333. No years give 0.0000 instead of a
// division by zero.
std::string ShareText(int count, int years) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", years > 0 ? static_cast<double>(count) / years : 0.0);
    return buf;
}

// AppendRiskRows writes its cells in this order, so a change to the columns here needs the same
// change there.
constexpr std::string_view kRiskColumns =
    "plant,soil,station,start,start_label,years,high,moderate,low,nil,death,ran_out,stop,"
    "perennial,error,lgs_q1,lgs_median,lgs_q3,high_share,rank,best";

std::string RiskHeader(bool crlf) {
    return std::string(kRiskColumns) + (crlf ? "\r\n" : "\n");
}

// The label of start s, counted from 0, taken from the station's first year. That year can speak
// for all of them because SameStation demands the same starting period. The station must have at
// least one year.
std::string_view StartLabel(const RecordStation& station, std::size_t s) {
    return render::Trimmed(station.years.front().climate.periodLabels[s]);
}

// The twelve summary rows of one plant, soil and station.
void AppendRiskRows(std::string& out, const PredictionFiles& files, const RecordStation& station,
                    const RecordRisk& risk, bool crlf) {
    for (std::size_t s = 0; s < 12; ++s) {
        const StartRisk& st = risk.starts[s];
        csv::AppendField(out, files.plantName);
        out += ',';
        csv::AppendField(out, files.soilName);
        out += ',';
        csv::AppendField(out, station.station);
        out += ',' + std::to_string(s + 1) + ',';
        csv::AppendField(out, StartLabel(station, s));
        out += ',' + std::to_string(risk.years);
        // One cell for each season class, in the order of the counts, which must be the order of
        // the class columns in kRiskColumns.
        for (const int c : st.counts) out += ',' + std::to_string(c);
        out += ',' + std::to_string(st.stop) + ',' + std::to_string(st.perennial) + ',' +
               std::to_string(st.error);
        // A quartile without a value leaves its cell empty but still gets its comma, so the
        // columns after it do not shift.
        for (const auto& q : {st.lgsQ1, st.lgsMedian, st.lgsQ3}) {
            out += ',';
            if (q) json::AppendFloat(out, *q);
        }
        out += ',' + ShareText(st.High(), risk.years) + ',' + std::to_string(st.rank) + ',' +
               (st.best ? "1" : "0") + (crlf ? "\r\n" : "\n");
    }
}

// The summary of one plant, soil and station as one JSON object.
void AppendRiskJson(std::string& out, const PredictionFiles& files, const RecordStation& station,
                    const RecordRisk& risk) {
    json::Writer w(out);
    w.BeginObject();
    w.Key("plant").Value(files.plantName);
    w.Key("soil").Value(files.soilName);
    w.Key("station").Value(station.station);
    w.Key("climate").Value(files.climateName);
    w.Key("climate_kind").Value(station.kind);
    w.Key("first_year").Value(station.years.front().year);
    w.Key("last_year").Value(station.years.back().year);
    w.Key("years").Value(risk.years);
    w.Key("starts").BeginArray();
    for (std::size_t s = 0; s < 12; ++s) {
        const StartRisk& st = risk.starts[s];
        w.BeginObject();
        w.Key("start").Value(static_cast<int>(s) + 1);
        w.Key("start_label").Value(StartLabel(station, s));
        // Names and counts share the index, so both arrays must list the classes in the same
        // order.
        for (std::size_t c = 0; c < kSeasonClasses; ++c)
            w.Key(kSeasonClassNames[c]).Value(st.counts[c]);
        w.Key("stop").Value(st.stop);
        w.Key("perennial").Value(st.perennial);
        w.Key("error").Value(st.error);
        const std::pair<const char*, std::optional<float>> qs[] = {
            {"lgs_q1", st.lgsQ1}, {"lgs_median", st.lgsMedian}, {"lgs_q3", st.lgsQ3}};
        for (const auto& [name, q] : qs) {
            w.Key(name);
            // Here a missing quartile is written as null, where the CSV has an empty cell.
            q ? w.Value(*q) : w.Null();
        }
        w.Key("high_share")
            .Value(risk.years > 0 ? static_cast<float>(st.High()) / static_cast<float>(risk.years)
                                  : 0.0f);
        w.Key("rank").Value(st.rank);
        w.EndObject();
    }
    w.EndArray();
    // The best start: the starts with the most high years, a window when they tie.
    w.Key("best_start");
    // When no start is marked best, the member is still written, as null, so every summary has the
    // same members.
    if (std::any_of(risk.starts.begin(), risk.starts.end(),
                    [](const StartRisk& st) { return st.best; })) {
        w.BeginObject();
        w.Key("starts").BeginArray();
        int high = 0;
        for (std::size_t s = 0; s < 12; ++s)
            if (risk.starts[s].best) {
                w.Value(static_cast<int>(s) + 1);
                // The best starts are tied on their number of high years, so the count of the last
                // one holds for all of them.
                high = risk.starts[s].High();
            }
        w.EndArray();
        w.Key("labels").BeginArray();
        for (std::size_t s = 0; s < 12; ++s)
            if (risk.starts[s].best) w.Value(StartLabel(station, s));
        w.EndArray();
        w.Key("high").Value(high);
        w.EndObject();
    } else {
        w.Null();
    }
    w.Key("years_best").BeginArray();
    for (const YearBest& y : risk.byYear) {
        w.BeginObject();
        w.Key("year").Value(y.year);
        w.Key("best_ovlr");
        y.ovlr ? w.Value(*y.ovlr) : w.Null();
        w.Key("best_start");
        // A start of 0 stands for a year without a best start and becomes null; the others are
        // numbered from 1.
        y.start > 0 ? w.Value(y.start) : w.Null();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// The piece table of a record's CSV: "seasons by year", "calendar by year" or "risk".
std::string PieceTable(const std::string& table) {
    return table == "risk" ? table : table + " by year";
}

// FNV-1a 64 of what shapes a record's bytes: the output choices and the bytes of every input.
std::string RecordFingerprint(const RecordRequest& r, const std::vector<std::string>& plants,
                              const std::vector<std::string>& soils) {
    std::uint64_t h = batch::kFnvOffset;
    const auto field = [&](std::string_view text) {
        h = batch::Fnv1a(text, h);
        // The zero byte closes each field, so that "ab" followed by "c" does not hash like "a"
        // followed by "bc".
        h = batch::Fnv1a(std::string_view("\0", 1), h);
    };
    field("record");
    field(FormatName(r.options.format));
    field(r.table);
    const auto file = [&](const std::string& path) {
        field(path);
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened adds a fixed text in place of its bytes, so the function
        // does not fail on it.
        field(in ? std::string((std::istreambuf_iterator<char>(in)), {}) : "(unreadable)");
    };
    for (const std::string& p : plants) file(p);
    // An empty field ends the list, so moving a file from the end of the plants to the front of
    // the soils changes the fingerprint.
    field("");
    for (const std::string& s : soils) file(s);
    field("");
    file(r.record);
    return batch::HexText(h);
}

}  // namespace

// Gives the CSV header that belongs to a piece's table name. From "seasons by year" the last 8
// characters are cut, which leaves "seasons", and the year column is put into that table's header.
// A name that is not known gets the seasons header.
std::string PieceCsvHeader(const std::string& table, bool crlf) {
    if (table == "risk") return RiskHeader(crlf);
    const bool byYear = table.size() > 8 && table.ends_with(" by year");
    const std::string own = byYear ? table.substr(0, table.size() - 8) : table;
    const std::string header = csv::Header(own == "calendar" ? csv::Table::Calendar
                                           : own == "runs"   ? csv::Table::Runs
                                                             : csv::Table::Seasons,
                                           {crlf});
    return byYear ? WithYearColumn(header, "year") : header;
}

// Carries out the whole request. A record with problems ends it before any output is opened. A run
// that fails does not stop the others: its error is printed, its error rows or line take its place
// where runs are written, and the return value is kExitFailed.
int RunRecord(const RecordRequest& request) {
    std::vector<std::string> problems;
    const std::vector<RecordStation> stations = ReadClimateRecord(request.record, problems);
    if (!problems.empty()) {
        for (const std::string& p : problems) PrintError(p);
        return kExitFailed;
    }
    const std::vector<std::string> plants = ExpandPathLists(request.plants, "--plants");
    const std::vector<std::string> soils = ExpandPathLists(request.soils, "--soils");
    std::vector<std::string> inputs = plants;
    inputs.insert(inputs.end(), soils.begin(), soils.end());
    inputs.push_back(request.record);
    batch::RefuseOutputOverInput(request.output, inputs);
    const bool sharded = !request.shard.empty();
    Shard shard;
    // The unit that is sharded is one plant, soil and station with all its years, because a
    // summary needs every year. Two plants, three soils and four stations make 24 groups.
    const long long groups = static_cast<long long>(plants.size() * soils.size() * stations.size());
    RunRange range{1, groups};
    if (sharded) {
        shard = ParseShard(request.shard);
        if (request.output.empty() || request.output == "-")
            throw UsageError("--shard needs -o FILE (the piece and its sidecar are files)");
        if (request.options.format != Format::Csv && request.options.format != Format::Jsonl)
            throw UsageError("--shard goes with --format csv or jsonl");
        range = SliceOf(shard, groups);
        // The sidecar is a second output, so it must pass the same check against the inputs, and
        // it is checked now and not after a long run.
        batch::RefuseOutputOverInput(request.output + kPieceSuffix, inputs);
        RefuseReadOnly(request.output + kPieceSuffix);
    }

    // What is written: every run (CSV rows or JSON lines, each with its year), or the summaries
    // alone (the risk table, the JSON document, the page).
    const Format format = request.options.format;
    const bool risk = format == Format::Csv && request.table == "risk";
    const bool runsOut = !risk && (format == Format::Csv || format == Format::Jsonl);
    RunOptions options = request.options;
    options.batch = true;
    batch::OutputFile file(request.output, sharded);
    if (format == Format::Csv)
        file.Write(risk ? RiskHeader(options.crlf) : WithYearColumn(OutputHead(options), "year"));
    if (format == Format::Json)
        file.Write("{\"schema\":" + std::to_string(json::kSchemaVersion) + ",\"summaries\":[");
    std::vector<html::RecordSection> sections;

    // Each plant and soil file is parsed once, however many groups use it. A shard parses all of
    // them, including those outside its slice.
    std::vector<ParsedPlant> parsedPlants;
    std::vector<ParsedSoil> parsedSoils;
    for (const std::string& p : plants) parsedPlants.push_back(ParsePlantFile(p));
    for (const std::string& s : soils) parsedSoils.push_back(ParseSoilFile(s));

    long long run = 0;
    long long failed = 0;
    bool firstSummary = true;
    long long group = 0;
    const auto threads = static_cast<std::size_t>(std::max(1, request.jobs));
    for (std::size_t p = 0; p < plants.size(); ++p)
        for (std::size_t s = 0; s < soils.size(); ++s)
            for (const RecordStation& station : stations) {
                // A shard makes the plants, soils and stations of its slice; the runs keep
                // their numbers in the whole record.
                ++group;
                // The counter moves on before the slice is tested, so skipped groups use up their
                // numbers. With stations of 30 and 20 years, the second group has the runs 31 to
                // 50 even in a shard that makes it alone.
                const long long firstRun = run + 1;
                run += static_cast<long long>(station.years.size());
                if (group < range.first || group > range.last) continue;
                const PredictionFiles files =
                    FilesOfRun(plants[p], soils[s], station.climatePath, station.kind);
                // One slot for each year, made before the threads start and not resized while they
                // run. Each thread writes only to the slots whose index it took, so the slots need
                // no lock.
                std::vector<YearOutcome> years(station.years.size());
                // The years are independent (each from a fresh state): shared out among the
                // threads, the output kept in year order.
                std::atomic<std::size_t> next{0};
                const auto work = [&] {
                    for (;;) {
                        // Every index is handed out once, to whichever thread asks next; a thread
                        // ends when the indexes have run out.
                        const std::size_t i = next.fetch_add(1);
                        if (i >= years.size()) return;
                        const RecordYear& ry = station.years[i];
                        // One result per thread, its storage reused from year to year.
                        thread_local PredictionResult result;
                        YearOutcome& y = years[i];
                        y.seasons.year = ry.year;
                        const long long number = firstRun + static_cast<long long>(i);
                        std::string bytes;
                        try {
                            ParsedClimate climate;
                            climate.input = ry.climate;
                            RunState state = FreshState();
                            PredictParsed(state.engine, files, parsedPlants[p], parsedSoils[s],
                                          climate, result);
                            // The test for a stopped run comes first, so `perennial` is looked at
                            // only when the seasons were computed.
                            y.seasons.status = !render::SeasonsComputed(result)
                                                   ? YearSeasons::Status::Stopped
                                               : result.perennial ? YearSeasons::Status::Perennial
                                                                  : YearSeasons::Status::Seasons;
                            y.seasons.lgs = result.lgs;
                            y.seasons.ovlr = result.ovlr;
                            if (runsOut && format == Format::Csv)
                                csv::AppendRows(bytes, options.table, number, result,
                                                {options.crlf});
                            else if (runsOut)
                                json::AppendResult(bytes, result, number);
                        } catch (const FatalError& e) {
                            // The shared result may still hold an earlier year here, so the error
                            // output is built from the files and the message alone.
                            y.seasons.status = YearSeasons::Status::Failed;
                            y.message = ErrorText(e);
                            if (runsOut && format == Format::Csv)
                                csv::AppendErrorRows(bytes, options.table, number, files,
                                                     {options.crlf});
                            else if (runsOut)
                                json::AppendError(bytes, files, y.message, number);
                        }
                        // Done after both the good and the failed case, so error rows carry the
                        // year too. CSV rows already have their line ends; a JSON line gets its
                        // own here.
                        if (runsOut && format == Format::Csv)
                            y.bytes = WithYearColumn(bytes, std::to_string(ry.year));
                        else if (runsOut)
                            y.bytes =
                                WithYearMember(bytes, ry.year) + (options.crlf ? "\r\n" : "\n");
                    }
                };
                std::vector<std::thread> pool;
                // This thread works as well, hence the minus one: 8 threads and 5 years make 4
                // helpers. Taking at least 1 for the years keeps the unsigned subtraction from
                // wrapping round when there are none.
                const std::size_t helpers =
                    std::min(threads, std::max<std::size_t>(years.size(), 1)) - 1;
                for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
                work();
                // All helpers must have ended before the outcomes are read below.
                for (std::thread& t : pool) t.join();

                std::string bytes;
                std::vector<YearSeasons> seasons;
                seasons.reserve(years.size());
                // Errors are printed here and not in the threads, so they come out in year order.
                for (YearOutcome& y : years) {
                    if (!y.message.empty()) {
                        ++failed;
                        PrintError(y.message);
                    }
                    bytes += y.bytes;
                    seasons.push_back(y.seasons);
                }
                years.clear();
                // The years left no bytes in this case, so `bytes` is empty here and takes the
                // summary alone.
                if (!runsOut) {
                    const RecordRisk summary = SummariseYears(seasons);
                    if (risk) AppendRiskRows(bytes, files, station, summary, options.crlf);
                    if (format == Format::Json) {
                        if (!firstSummary) bytes += ',';
                        AppendRiskJson(bytes, files, station, summary);
                    }
                    if (format == Format::Html) {
                        std::array<std::string, 12> labels;
                        for (std::size_t st = 0; st < 12; ++st)
                            labels[st] = std::string(StartLabel(station, st));
                        // The page is rendered in one go after the last group, so its sections are
                        // kept until then, and nothing is added to `bytes`.
                        sections.push_back({files.plantName, files.soilName, station.station,
                                            station.years.front().year, station.years.back().year,
                                            labels, summary});
                    }
                    firstSummary = false;
                }
                // Writing after each group means that the text of earlier groups need not be held
                // here.
                file.Write(bytes);
            }
    // Closes the array and the object that the opening text before the loop began.
    if (format == Format::Json) file.Write(options.crlf ? "]}\r\n" : "]}\n");
    if (format == Format::Html)
        file.Write(html::RenderRecordPage(BaseName(request.record), sections));
    // The data file is completed first and its sidecar written afterwards, so a failure in between
    // does not leave a new sidecar without its data.
    file.Commit();
    if (sharded) {
        PieceInfo piece;
        piece.format = FormatName(format);
        piece.table = format == Format::Csv ? PieceTable(request.table) : "";
        piece.shard = shard;
        // Both this number and the range count groups, not single years.
        piece.runs = groups;
        piece.range = range;
        piece.fingerprint = RecordFingerprint(request, plants, soils);
        piece.bytes = file.Size();
        piece.checksum = batch::HexText(file.Checksum());
        // Only the file name is stored, since ReadPiece refuses anything but a plain name in the
        // sidecar's folder.
        piece.data = BaseName(request.output);
        batch::OutputFile sidecar(request.output + kPieceSuffix);
        sidecar.Write(PieceText(piece));
        sidecar.Commit();
    }
    return failed > 0 ? kExitFailed : kExitOk;
}

// Checks the choices and completes the request, which is a copy: its options and table are
// replaced by those of the choices, and a number of jobs of 0 or less by one thread for each
// hardware thread.
int RunRecordChoices(RecordRequest request, const ReportChoices& choices) {
    if (request.plants.empty() || request.soils.empty())
        throw UsageError("--record needs --plants and --soils");
    // Also reached when `tav predict --record` is used without --format, because text is the
    // default there.
    if (choices.format == "text")
        throw UsageError("--record gives --format csv, jsonl, json or html, not text");
    if (choices.format != "csv" && choices.table == "risk")
        throw UsageError("--table risk goes with --format csv");
    request.options = MakeRunOptions(choices);
    request.table = choices.table;
    // hardware_concurrency may return 0 when the number is unknown; one thread is used then.
    if (request.jobs <= 0)
        request.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return RunRecord(request);
}

}  // namespace tav::cli
