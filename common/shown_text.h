// Text from files and run lists as the command line shows it on a terminal: every control
// character becomes '?', so that no file can drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace tav {

// The control characters are C0 (below 0x20), DEL and C1: the code points U+0080 to U+009F
// written in UTF-8, and a byte 0x80 to 0x9F outside a UTF-8 sequence (0x9B is a terminal's CSI).
// Other characters, UTF-8 or single bytes, are kept as they are.
std::string ShownText(std::string_view text);

// Whether the text holds a control character as ShownText finds them.
bool HoldsControlCharacter(std::string_view text);

}  // namespace tav
