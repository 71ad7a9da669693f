/*
 * Reads and writes comma-separated text. ParseCsv walks the text once with a position and a line
 * number shared by its two lambdas, and stops at the first syntax fault. csvField and csvRecord go
 * the other way, quoting so that ParseCsv gives back the same field.
 */
#include "climate/table_csv.h"

namespace tav {

CsvTable ParseCsv(std::string_view text) {
    CsvTable table;
    // substr shortens its count at the end of the text, so a text under three bytes is no problem.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t line = 1;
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
        // Lines are counted only here, and CR LF counts as one. Line ends inside quotes also pass
        // through this lambda, which keeps later line numbers right.
        ++line;
        return true;
    };
    auto fail = [&](std::size_t at, const char* reason) {
        table.error = CsvSyntaxError{at, reason};
        return table;
    };

    while (i < n) {
        // A record consumes its own line end, so a line end met here belongs to an empty line.
        if (skipLineEnd()) continue;  // an empty line
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (i < n && text[i] == '"') {
                // An unclosed quote is noticed only at the end of the text, so the line where it
                // opened is kept for the message.
                const std::size_t opened = line;
                ++i;
                for (;;) {
                    if (i >= n) return fail(opened, "a quoted field is not closed");
                    const char c = text[i];
                    if (c == '"') {
                        // Two quotes stand for one: "a""b" is read as a"b.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        // The line end is stepped over to count it, then its bytes are copied as
                        // they stood, CR LF or a single character.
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
            // A comma promises another field, even at the end of a line or of the text: "a," gives
            // two fields, the second empty.
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            skipLineEnd();
            break;
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

std::string csvField(std::string_view value) {
    const bool quoted = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!quoted) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        // Doubles each quote: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0) out += ',';
        out += csvField(fields[f]);
    }
    return out + "\r\n";
}

}  // namespace tav
