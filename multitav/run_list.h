// The run list MULTFILE.TMP: one prediction a line, the plant, soil and climate file names laid out
// in the 14-column print zones (columns 1, 15 and 29), so a line is at most 40 characters long.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/text_out.h"

namespace tav {

inline constexpr const char* kRunListFile = "MULTFILE.TMP";

// The three lists of chosen names, each in the order the user picked them. A name is the first 12
// characters of its catalogue line as they stand.
struct RunLists {
    std::vector<std::string> plants;
    std::vector<std::string> soils;
    std::vector<std::string> climates;
};

// One line of the run list (written with the channel's own line end). A name longer than its
// 12-character field is cut to it.
void WriteRunListLine(TextOut& out, const std::string& plant, const std::string& soil,
                      const std::string& climate);

// The number of combinations, P x S x C.
std::uint64_t RunCount(const RunLists& lists);

// Calls `each` for every combination: plant files outermost, soil files in the middle, climate
// files innermost. The lines are produced one at a time, never held together.
void ForEachRun(const RunLists& lists,
                const std::function<void(const std::string& plant, const std::string& soil,
                                         const std::string& climate)>& each);

}  // namespace tav
