// The soil factor ratings: one bar per soil factor on the rating scale and SOILGLR, their
// greatest; with the site values in its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

void WriteSoilChart(std::string& out, const RunView& v);

}  // namespace tav::html
