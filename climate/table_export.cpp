/*
 * Turns a climate file into a table of twelve rows. TableRows walks the lines in file order: the
 * identification, the second "***" line, the period labels, then a label line and a values line
 * for each item. A fault is thrown as FileError and becomes a message with status 1. The finished
 * table is then passed through the import's own check and built into a climate file again; a
 * difference from the original gives a warning, and the table is kept.
 */
#include "climate/table_export.h"

#include <filesystem>

#include "climate/table_columns.h"
#include "climate/table_csv.h"
#include "climate/table_import.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"

namespace tav {

namespace {

// The identification lines 3 to 17 of a climate file: prefix and the column of its text (-1 for
// the latitude line).
struct IdentificationLine {
    const char* prefix;
    int column;
};
// Entry k belongs to line k + 3 of the file, so the order matters. A prefix must match in full,
// its trailing blanks included.
const IdentificationLine kIdentification[15] = {
    {" 1. CLIMATE site:  ", kFirstTextColumn},
    {" 2. Country:  ", kFirstTextColumn + 1},
    {" 3. Latitude (deg.N/S):  ", -1},
    {" 4. Longitude (deg.E/W):  ", kFirstTextColumn + 2},
    {" 5. Station no.:  ", kFirstTextColumn + 3},
    {" 6. Elevation (m):  ", kFirstTextColumn + 4},
    {" 7. (For averages) no. of years of data:  ", kFirstTextColumn + 5},
    {" 8. File author:  ", kFirstTextColumn + 6},
    {" 9. Date:  ", kFirstTextColumn + 7},
    {"10. Provider's name:  ", kFirstTextColumn + 8},
    {"11. Printed source(s) of data:  ", kFirstTextColumn + 9},
    {"12. Special reasons for interest:  ", kFirstTextColumn + 10},
    {"13. Remarks:  ", kFirstTextColumn + 11},
    {"14. Remarks:  ", kFirstTextColumn + 12},
    {"15. Remarks:  ", kFirstTextColumn + 13},
};

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Lines ended by CR LF, LF or CR alone.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    // Text after the last line end is a line too, while a file that closes with a line end gets no
    // extra empty line.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // Without this return a string of blanks would pass npos to substr, which throws. Only blanks
    // are removed; tabs stay.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

struct FileError {
    // Counted from 1 for the message, so an index into the lines needs 1 added.
    std::size_t line;
    std::string reason;
};

const ClimateKindInfo* KindOfPath(const std::filesystem::path& p) {
    return ClimateKindInfoOf(ClimateKindOfPath(p.string()));
}

// The twelve rows of the file's table, or the first fault that keeps the file from being read.
std::vector<std::vector<std::string>> TableRows(const std::vector<std::string>& lines,
                                                const ClimateKindInfo& kind,
                                                const std::string& base) {
    // The fields that all twelve rows share: file, kind, latitude and identification texts. The
    // period and item columns stay empty here and are filled row by row below.
    std::vector<std::string> common(kTableColumnCount);
    common[kFileColumn] = base;
    common[kKindColumn] = std::to_string(kind.kind);
    int latitude = 0;
    if (lines.empty() || lines[0].rfind("***", 0) != 0)
        throw FileError{1, "not a climate file: its first line does not begin with \"***\""};
    for (std::size_t k = 0; k < 15; ++k) {
        const std::size_t n = k + 3;
        const std::string prefix = kIdentification[k].prefix;
        // The size is tested first, so a file cut short is reported at its first missing line and
        // not read past its end.
        if (lines.size() < n || lines[n - 1].rfind(prefix, 0) != 0)
            throw FileError{n, "not the identification line \"" + Trimmed(prefix) + "\""};
        const std::string text = lines[n - 1].substr(prefix.size());
        if (kIdentification[k].column >= 0) {
            // Kept with its blanks, which CsvField protects by quoting the field.
            common[static_cast<std::size_t>(kIdentification[k].column)] = text;
            continue;
        }
        const std::string t = Trimmed(text);
        const char letter = t.empty() ? ' ' : t.back();
        // The last character is the hemisphere and the rest is the number: "12S" gives 12 and 'S',
        // so the latitude is -12. A lone letter has no number, and "12.5N" fails the comparison
        // with its whole part.
        const std::optional<double> degrees =
            t.size() < 2 ? std::nullopt : ParseEntry(t.substr(0, t.size() - 1));
        if ((letter != 'N' && letter != 'S') || !degrees || *degrees != static_cast<int>(*degrees))
            throw FileError{n, "the latitude is not whole degrees N or S: \"" + text + "\""};
        latitude = static_cast<int>(*degrees) * (letter == 'S' ? -1 : 1);
        common[kLatitudeColumn] = std::to_string(latitude);
    }

    // The search begins at the second line, because the first one begins with "***" as well.
    std::size_t marker = 1;
    while (marker < lines.size() && lines[marker].rfind("***", 0) != 0) ++marker;
    // When there is no second marker, marker has reached lines.size(), so the test below catches
    // that case together with a file that ends too early.
    const std::size_t labelsAt = marker + 3;
    if (labelsAt >= lines.size())
        throw FileError{
            lines.size(),
            "the file ends before the period labels, three lines after its data line \"***\""};
    // Only the first label is read; the other eleven periods are counted on from it.
    const std::string first = Trimmed(MidText(lines[labelsAt], 1, 5));
    // Stays 0 for a label that is not recognised, which the range test below refuses. Kinds of
    // twelve periods are matched by month name, the others by a whole number.
    int start = 0;
    if (kind.periodsPerYear == 12) {
        for (int m = 0; m < 12; ++m)
            if (first == kMonths[m]) start = m + 1;
    } else if (const auto v = ParseEntry(first); v && *v == static_cast<int>(*v)) {
        start = static_cast<int>(*v);
    }
    if (start < 1 || start > kind.periodsPerYear)
        throw FileError{labelsAt + 1,
                        "the first period label \"" + first + "\" is not a period of the kind"};

    // Computed for the file's own first period and latitude, so that entry j - 1 can be compared
    // with the file's column j.
    const std::array<std::string, 12> dayLengths = DayLengths(kind, start, latitude);
    std::vector<std::vector<std::string>> rows(12, common);
    // Periods wrap at the end of the year: with 12 periods and a start of 11, j = 1, 2 and 3 give
    // 11, 12 and 1.
    for (int j = 1; j <= 12; ++j)
        rows[static_cast<std::size_t>(j - 1)][kPeriodColumn] =
            std::to_string((start + j - 2) % kind.periodsPerYear + 1);
    // One entry more than there are items, so that item numbers from 1 index it directly.
    std::vector<bool> seen(kClimateItems + 1, false);
    for (std::size_t n = labelsAt + 1; n < lines.size(); ++n) {
        if (lines[n].rfind("CLIM", 0) != 0) continue;
        const double number = ReadNumber(MidText(lines[n], 5, 2));
        // The range is tested before the cast. A number such as 2.5 becomes item 2 and is then
        // passed over, because it differs from the number read.
        const int item = number >= 1 && number <= kClimateItems ? static_cast<int>(number) : 0;
        // Other item numbers are passed over with their values line, as TAV passes them over;
        // the check of the table then tells that the import would not write them.
        if (item != number || item == 0) {
            ++n;
            continue;
        }
        // A repeated item would silently overwrite the values already placed in the rows.
        if (seen[static_cast<std::size_t>(item)])
            throw FileError{n + 1, "a second label line of item " + std::to_string(item)};
        if (n + 1 >= lines.size())
            throw FileError{n + 1,
                            "the file ends before the values of item " + std::to_string(item)};
        seen[static_cast<std::size_t>(item)] = true;
        for (int j = 1; j <= 12; ++j) {
            // Values stand in fields of six characters: j = 3 begins at 6 x 3 - 5 = 13 and takes
            // characters 13 to 18.
            const std::string field = MidText(lines[n + 1], static_cast<std::size_t>(6 * j - 5), 6);
            // A day length as computed from the latitude is left to the import to compute again
            // (a typed 16.0 would be kept as " 16", not as the computed " 16.0").
            if (item == kDayLengthItem &&
                TrimRight(field) == dayLengths[static_cast<std::size_t>(j - 1)])
                continue;
            rows[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(ItemColumn(item))] =
                Trimmed(field);
        }
        // Steps past the values line, so that only label lines are tested for "CLIM".
        ++n;
    }
    // An item that never appeared would otherwise leave its column empty with no message; the
    // error is placed at the file's last line.
    for (int i = 1; i <= kClimateItems; ++i)
        if (!seen[static_cast<std::size_t>(i)])
            throw FileError{lines.size(), "no values of item " + std::to_string(i)};
    return rows;
}

}  // namespace

ExportOutcome ExportClimateFile(const std::string& path) {
    ExportOutcome out;
    const std::filesystem::path p(path);
    // The kind is settled from the name alone, before the file is opened.
    const ClimateKindInfo* kind = KindOfPath(p);
    if (!kind) {
        out.status = 1;
        out.messages.push_back("climate: " + path +
                               ": not a climate file name (.CML, .CMV, .CTL, .CTV, .CWL, .CWV)");
        return out;
    }
    std::string text;
    try {
        text = ReadTableFile(path);
    } catch (const FatalError& e) {
        out.status = 1;
        out.messages.push_back(std::string("climate: ") + e.what());
        return out;
    }
    std::vector<std::vector<std::string>> rows;
    try {
        // stem() drops the directory and the extension; the kind column carries what the extension
        // told.
        rows = TableRows(SplitLines(text), *kind, p.stem().string());
    } catch (const FileError& e) {
        out.status = 1;
        out.messages.push_back("climate: " + path + ":" + std::to_string(e.line) + ": " + e.reason);
        return out;
    }
    out.table = CsvRecordText(std::vector<std::string>(kTableColumns.begin(), kTableColumns.end()));
    for (const auto& row : rows) out.table += CsvRecordText(row);

    // The file the table imports as, against the file itself.
    std::vector<std::string> problems;
    // Checked with default options, thus without --fao or chosen units, as a plain import would
    // read it.
    const CheckedTable checked = CheckTableText(out.table, TableOptions{}, "table", problems);
    const std::string warning = "climate: " + path + ": warning: ";
    if (!problems.empty()) {
        out.messages.push_back(warning + "the table would not import as it stands:");
        for (const std::string& m : problems) out.messages.push_back("  " + m);
        return out;
    }
    // The twelve rows have the same file name and kind, so they form a single station.
    const std::string again = StationFileText(checked.stations.at(0).build);
    if (again == text) return out;
    // Compared line by line to find the first difference; n ends as its index and is reported as n
    // + 1.
    const auto a = SplitLines(text), b = SplitLines(again);
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    // SplitLines drops the line ends, so when all lines agree although the texts differ, the
    // difference can lie only there.
    if (n == a.size() && n == b.size())
        out.messages.push_back(warning +
                               "its line ends are not CR LF: the import writes them as CR LF");
    else
        out.messages.push_back(
            "climate: " + path + ":" + std::to_string(n + 1) +
            ": warning: not as CLIMATE writes it: the import of the table " +
            (n < b.size() ? "writes this line as \"" + b[n] + "\"" : "ends the file before it"));
    return out;
}

}  // namespace tav
