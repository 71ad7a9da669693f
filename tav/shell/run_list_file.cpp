#include "tav/shell/run_list_file.h"

#include "common/files.h"

namespace tav {

bool isBlankRunLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

std::vector<std::string> ReadRunLines(const std::string& path) {
    std::vector<std::string> runs;
    for (std::string& line : readAllLines(path))
        if (!isBlankRunLine(line)) runs.push_back(std::move(line));
    return runs;
}

}  // namespace tav
