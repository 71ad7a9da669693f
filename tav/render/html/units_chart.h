// Development units: the units of each period as bars and their running total from the first
// period against SUMDU, the units the plant needs for its season; with its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

void WriteUnitsChart(std::string& out, const RunView& v);

}  // namespace tav::html
