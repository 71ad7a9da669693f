// The LR calendar as a heat map: factor rows by periods on the rating scale, the GLR row set apart
// and, in each period, the cell of the factor that sets the GLR framed; with its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

// The factor row that sets period p's GLR (1 = SOILGLR): the first of SOILGLR, 14 to 17, 19 to 22
// and 24, in that order, whose LR equals the GLR. 0 when the GLR is 0 (nothing limits) or no row
// holds it.
int GlrSetter(const PredictionResult& r, int p);

void WriteLrCalendarChart(std::string& out, const RunView& v);

}  // namespace tav::html
