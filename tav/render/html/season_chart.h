// LGS and OVLR by starting period: a bar per start as long as its season, coloured by the
// season's OVLR, the two codes (88 ran out, 99 death) drawn with patterns of their own and the
// best start marked; with its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

// An LGS as the report prints it: one decimal.
std::string LgsText(float lgs);
// A line of words for the sowing window: "May-Jun (OVLR 1, high; first start May, LGS 3.9
// periods)", "any start (...)" or "none ...".
std::string BestStartText(const RunView& v);

void WriteSeasonChart(std::string& out, const RunView& v);

}  // namespace tav::html
