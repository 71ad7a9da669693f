/*
 * Pulls lines from the stream until one holds something other than spaces; a tab counts as
 * content.
 */
#include "tav/shell/run_list_file.h"

namespace tav {

bool isBlankRunLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

bool RunListFile::nextRun(std::string& line) {
    while (lines_.next(line))
        if (!isBlankRunLine(line)) return true;
    return false;
}

}  // namespace tav
