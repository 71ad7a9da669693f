// Names typed at a prompt for a file of the working directory (report and batch output files).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// The typed text without the blanks around it.
std::string WithoutBlanksAround(std::string_view typed);

// Why `name` (blanks around it already dropped) cannot be the base name of a file of the working
// directory of at most `maxLength` characters, as the prompt tells the user; empty when it can.
std::string TypedNameProblem(std::string_view name, std::size_t maxLength);

}  // namespace tav
