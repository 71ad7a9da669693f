// LGS and OVLR by starting period: a bar per start as long as its season, coloured by the
// season's OVLR, the two codes (88 ran out, 99 death) drawn with patterns of their own and the
// best start marked; with its numbers table.
#pragma once

#include <string>

#include "tav/render/html/run_view.h"

namespace tav::html {

// An LGS as the report prints it: one decimal.
std::string LgsText(float lgs);
// A line of words for the best start: "May (OVLR 1, LGS 3.9 periods)" or "none ...".
std::string BestStartText(const RunView& v);

void WriteSeasonChart(std::string& out, const RunView& v);

}  // namespace tav::html
