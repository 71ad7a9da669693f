// The check of a climate table: its header, the grouping of its rows into stations of twelve
// periods, and every value of every station checked as CLIMATE checks a typed one. A station whose
// values are all good becomes the data set CLIMATE would have built from the same answers.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "climate/climate_state.h"
#include "climate/table_columns.h"
#include "climate/table_csv.h"
#include "climate/table_units.h"

namespace tav {

// A bad value (or a bad header, or a row that cannot be read), reported as TABLE:LINE: column:
// reason; `column` is empty when the fault is the row's.
struct TableProblem {
    std::size_t line = 0;
    std::size_t field = 0;  // the position in the row, for the order of the report
    std::string column;
    std::string reason;
};

struct TableOptions {
    bool fao = false;  // the values of monthly averages are in the FAO data set's units
    TableUnits units;
};

// Where each known column stands in the rows (-1: the table has no such column).
struct TableHeader {
    std::array<int, kTableColumnCount> position{};
    std::size_t fields = 0;
    std::vector<std::size_t> unnamed;  // the positions of columns without a name
};

// One station that passed every check, and the line of its first row.
struct TableStation {
    std::size_t firstLine = 0;
    ClimateBuild build;
    std::array<std::size_t, 12> rowLines{};  // the line of each column's row
};

// The most problems a check keeps: the first ones in table order; the rest are only counted.
inline constexpr std::size_t kShownProblems = 100;

struct CheckedTable {
    std::vector<TableStation> stations;  // empty when a problem was found
    std::vector<TableProblem> problems;  // in the order of the table, at most kShownProblems
    std::size_t moreProblems = 0;        // the problems beyond those
};

// Checks the whole table (its first record is the header). The stations are only kept when no
// problem was found.
CheckedTable CheckTable(const std::vector<CsvRecord>& records, const TableOptions& options);
// The same over records read one by one (`next` gives false after the last): only one station's
// rows are held at a time.
CheckedTable CheckTableRecords(const std::function<bool(CsvRecord&)>& next,
                               const TableOptions& options);

}  // namespace tav
