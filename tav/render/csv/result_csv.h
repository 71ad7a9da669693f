// Results as CSV (RFC 4180: fields separated by commas, quoted when they hold a comma, a quote
// or a line end; lines end with LF, or CR LF when asked). Three tables: the seasons (one row per
// run and starting period), the calendar (one row per run, factor row and period) and the runs
// (one row per run: its best OVLR and sowing window).
#pragma once

#include <string>
#include <string_view>

#include "tav/engine/prediction.h"

namespace tav::csv {

enum class Table { Seasons, Calendar, Runs };

// The line end of every line: "\n", or "\r\n" for readers that want it.
struct LineEnd {
    bool crlf = false;
    std::string_view Text() const { return crlf ? "\r\n" : "\n"; }
};

// The header line of the table, with its line end.
std::string Header(Table table, LineEnd eol = {});

// Appends the rows of one run (numbered from 1 in run-list order).
void AppendRows(std::string& out, Table table, long long run, const PredictionResult& result,
                LineEnd eol = {});

// Appends the row of a run that could not be made: its files and stop "error" (the seasons and
// runs tables), or nothing (the calendar, which has no place for a stop).
void AppendErrorRows(std::string& out, Table table, long long run, const PredictionFiles& files,
                     LineEnd eol = {});

// Appends one field, quoted when it has to be.
void AppendField(std::string& out, std::string_view text);

}  // namespace tav::csv
