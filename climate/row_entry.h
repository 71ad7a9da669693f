// Numbers typed on a fixed row of CLIMATE's entry screens, which must never scroll: the values row
// above the prompt has to stay where it is.
#pragma once

#include <string>

#include "common/console.h"

namespace tav {

// Prompts at `row`, `col` for a number. An entry that is not a number is refused with
// "Please type a number." on the row below and the prompt is shown again on its own row (cleared
// first); the message is cleared once a number comes.
double InputNumberOnRow(Console& screen, int row, int col, const std::string& prompt);

}  // namespace tav
