// The lines of the run list MULTFILE.TMP that make runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tav {

// A line that is empty or all blanks names no files and is no run (a hand-written run list often
// ends with one).
bool isBlankRunLine(std::string_view line);

// The lines of the run list at `path` that make runs, in file order.
std::vector<std::string> ReadRunLines(const std::string& path);

}  // namespace tav
