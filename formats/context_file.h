// The context file: the ChainContext as one program hands it to the next (its writer and reader).
#pragma once

#include <string>

#include "common/chain_context.h"

namespace tav {

// Its text: the fifteen slots in their fixed order, one line each, "name=value". Numbers
// are written as decimals; texts in double quotes, with \" and \\ standing for a quote and a
// backslash; the period headings are "none" or twelve quoted texts separated by commas.
std::string FormatContext(const ChainContext& c);
// Reads a context file's text; a slot that is missing or unreadable keeps its fresh value. Throws
// FatalError naming `source` for a line that names no slot.
ChainContext ParseContext(const std::string& text, const std::string& source);

ChainContext LoadContextFile(const std::string& path);
void SaveContextFile(const std::string& path, const ChainContext& c);

// The name of the context file that `chain` writes in the working directory.
inline constexpr const char* kContextFileName = "CHAIN.CTX";

}  // namespace tav
