// The user's name for the report header and the batch summary page.
#pragma once

#include <cstddef>
#include <string>

#include "common/console.h"

namespace tav {

// The longest name that the header line ("by " and the name from column 83) holds within the
// printer's 150 columns, so the line never goes on on the next printer line.
inline constexpr std::size_t kUserNameMax = 65;

// Prompts for the name (it may be empty); a longer one is asked for again, below a message.
std::string InputUserName(Console& screen, const std::string& prompt);

}  // namespace tav
