// The page of a climate record: for each plant, soil and station, a stacked bar of the years by
// class for every start, the year-by-year best OVLR as a strip, and the summary table.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tav/engine/record_risk.h"

namespace tav::html {

struct RecordSection {
    std::string plant, soil, station;
    int firstYear = 0, lastYear = 0;
    std::array<std::string, 12> startLabels;
    RecordRisk risk;
};

// The whole page; `record` names the record in the title.
std::string RenderRecordPage(std::string_view record, const std::vector<RecordSection>& sections);

}  // namespace tav::html
