// Tables in the comma-separated form: fields separated by commas, records by line ends, a field
// in double quotes when it holds a comma, a quote or a line end, a quote inside it doubled.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct CsvRecord {
    std::size_t line = 0;  // the line on which the record begins, counted from 1
    std::vector<std::string> fields;
};

struct CsvSyntaxError {
    std::size_t line = 0;
    std::string reason;
};

struct CsvTable {
    std::vector<CsvRecord> records;
    // Set when the text cannot be read as a table; the records before the fault are kept.
    std::optional<CsvSyntaxError> error;
};

// The records of a table one by one, so that a table of any length is read in little memory.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text);
    // The next record; false at the end of the text or at a syntax fault (then Error() is set).
    bool Next(CsvRecord& record);
    const std::optional<CsvSyntaxError>& Error() const { return error_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::optional<CsvSyntaxError> error_;
};

// Reads the records of a table. CR LF, LF and CR alone end a record outside quotes; inside quotes
// they belong to the field. Empty lines are no records; a byte-order mark at the start is skipped.
CsvTable ParseCsv(std::string_view text);

// The field as a table holds it: as it stands, or quoted when it holds a comma, a quote, a line
// end, or blanks at either end (which spreadsheets would otherwise drop).
std::string CsvField(std::string_view value);
// The fields joined by commas and ended by CR LF.
std::string CsvRecordText(const std::vector<std::string>& fields);

}  // namespace tav
