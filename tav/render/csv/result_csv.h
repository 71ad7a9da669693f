// Results as CSV (RFC 4180: fields separated by commas, quoted when they hold a comma, a quote
// or a line end, lines ended by CR LF). Two tables: the seasons (one row per run and starting
// period) and the calendar (one row per run, factor row and period).
#pragma once

#include <string>
#include <string_view>

#include "tav/engine/prediction.h"

namespace tav::csv {

enum class Table { Seasons, Calendar };

// The header line of the table, with its line end.
std::string_view header(Table table);

// Appends the rows of one run (numbered from 1 in run-list order).
void appendRows(std::string& out, Table table, long long run, const PredictionResult& result);

// Appends the row of a run that could not be made: its files and stop "error" (the seasons
// table), or nothing (the calendar, which has no place for a stop).
void appendErrorRows(std::string& out, Table table, long long run, const PredictionFiles& files);

// Appends one field, quoted when it has to be.
void appendField(std::string& out, std::string_view text);

}  // namespace tav::csv
