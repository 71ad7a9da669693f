// Predictions over a climate record: a climate table whose stations hold one actual year each for
// many years (a `year` column), every year predicted on its own from a fresh program state, and
// how often each outcome comes over the years.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/climate_file.h"
#include "tav/cli/report_options.h"
#include "tav/cli/run_output.h"

namespace tav::cli {

// One year of one station: its climate as `climate import` would write the year's file.
struct RecordYear {
    int year = 0;
    std::size_t firstLine = 0;  // the line of the year's first row
    ClimateInput climate;
};

struct RecordStation {
    std::string station;            // the record's `file` cell, as the table gives it
    std::string climatePath;        // where `climate import` writes the year's file
    int kind = 0;                   // 1, 3 or 5
    std::vector<RecordYear> years;  // in year order, consecutive
};

// Reads and checks the record at `path` with the checks of `climate import`; every problem goes
// to `problems` as "TABLE:LINE: column: reason" in table order, and the stations are then empty.
std::vector<RecordStation> ReadClimateRecord(const std::string& path,
                                             std::vector<std::string>& problems);

// What the command line asks of a record.
struct RecordRequest {
    std::vector<std::string> plants, soils;
    std::string record;
    std::string output;  // "" or "-": standard output
    std::string table;   // "seasons", "calendar" or "risk" (CSV)
    RunOptions options;  // the format: CSV or JSON lines
    int jobs = 1;
    std::string shard;  // "I/N" (needs an output file): the I-th of N slices of the summaries
};

// The CSV header a piece of `table` starts with: the batch's tables, and a record's ("seasons by
// year", "calendar by year", "risk").
std::string PieceCsvHeader(const std::string& table, bool crlf);

// Runs every plant, soil, station and year of the record and writes the output; the exit status.
int RunRecord(const RecordRequest& request);
// RunRecord with the output choices of the command line; a UsageError for a format or table a
// record does not give, or a plant or soil list missing. `jobs` 0 is every core.
int RunRecordChoices(RecordRequest request, const ReportChoices& choices);

}  // namespace tav::cli
