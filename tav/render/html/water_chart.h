// The water balance over the periods: store, deficit and surplus (mm) as lines, the water
// available (%) as bars below; with its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

void WriteWaterChart(std::string& out, const RunView& v);

}  // namespace tav::html
