// One run's part of a batch page as a self-delimiting record of bytes: what the index and the table
// need of the run and, when sections are written, the run's section. Records are made where the
// runs are made (on any thread) and read back by the page in run order.
#pragma once

#include <string>
#include <string_view>

#include "tav/engine/prediction.h"
#include "tav/render/html/best_start.h"

namespace tav::html {

struct RunSummary {
    long long number = 0;
    std::string plant, soil, climate;  // trimmed
    std::string error;                 // non-empty for a failed run
    RunEnd end = RunEnd::Complete;
    bool perennial = false;
    int climateKind = 0;
    Periods<float> lgs{};
    Periods<int16_t> ovlr{};
    Periods<std::string> labels;  // trimmed; a blank label as the period's number
    BestStart best;
    std::string section;  // the run's section, or empty
};

void AppendRecord(std::string& out, const RunSummary& run);
// Reads the record at `at` and moves `at` past it; false (and `at` unchanged) when the bytes there
// are not a whole record.
bool ReadRecord(std::string_view bytes, std::size_t& at, RunSummary& run);

}  // namespace tav::html
