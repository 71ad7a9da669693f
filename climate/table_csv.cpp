/*
 * Reads comma-separated text into records and writes fields back with the quoting they need.
 * CsvReader keeps its position and line count between calls of Next, each of which gives one
 * record, and ParseCsv collects the records and then takes over the error. The reader holds only a
 * view, so the text must outlive it.
 */
#include "climate/table_csv.h"

namespace tav {

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

bool CsvReader::Next(CsvRecord& record) {
    const std::string_view text = text_;
    const std::size_t n = text.size();
    // References to the members, so that each step forward below is kept for the next call.
    std::size_t& i = pos_;
    std::size_t& line = line_;
    // ParseCsv passes in a record it has just moved from; clearing puts its fields back into a
    // known state.
    record.fields.clear();
    // A fault is final: later calls return false and do not try to resume in the middle of a
    // record.
    if (error_) return false;
    // Moves past a line end at i (CR LF, LF or CR alone); true when there was one.
    auto skipLineEnd = [&]() {
        if (i >= n) return false;
        if (text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n') ++i;
        } else if (text[i] == '\n') {
            ++i;
        } else {
            return false;
        }
        // CR LF counts once. Line ends inside quotes pass through here too, so later records keep
        // their true line numbers.
        ++line;
        return true;
    };
    auto fail = [&](std::size_t at, const char* reason) {
        error_ = CsvSyntaxError{at, reason};
        record.fields.clear();
        return false;
    };

    while (i < n) {
        if (skipLineEnd()) continue;  // an empty line
        record.line = line;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                // A missing closing quote shows only at the end of the text, so the line of the
                // opening quote is kept for the message.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= n) return fail(opened, "a quoted field is not closed");
                    const char c = text[i];
                    if (c == '"') {
                        // A doubled quote is one quote of the field, and a single one closes it,
                        // so the next character must be looked at first.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        const std::size_t from = i;
                        skipLineEnd();
                        field.append(text.substr(from, i - from));
                        continue;
                    }
                    field += c;
                    ++i;
                }
                if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                    return fail(line, "text after the closing quote of a field");
            } else {
                while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return fail(line, "a quote inside a field that does not begin with one");
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                ++i;
                // A comma always has a field after it, even at the end of a line or of the text:
                // "a," gives "a" and an empty field.
                continue;
            }
            // Does nothing at the end of the text, so the last record needs no line end.
            skipLineEnd();
            return true;
        }
    }
    return false;
}

CsvTable ParseCsv(std::string_view text) {
    CsvTable table;
    CsvReader reader(text);
    CsvRecord record;
    while (reader.Next(record)) table.records.push_back(std::move(record));
    table.error = reader.Error();
    return table;
}

std::string CsvField(std::string_view value) {
    const bool quoted = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!quoted) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvRecordText(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) out += ',';
        out += CsvField(fields[f]);
    }
    return out + "\r\n";
}

}  // namespace tav
