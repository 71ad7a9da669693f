/*
 * Covers both ends of the run list: combining the chosen names and laying them out in columns, and
 * picking the lines that name a run.
 */
#include "formats/run_list.h"

#include "common/number_format.h"

namespace tav {

namespace {

constexpr std::size_t kNameField = 12;

}  // namespace

void WriteRunListLine(TextOut& out, const std::string& plant, const std::string& soil,
                      const std::string& climate) {
    // The cut to 12 characters keeps a name inside its 14-column zone, so the next starts at
    // column 15.
    out.Print(MidText(plant, 1, kNameField)).Zone();
    out.Print(MidText(soil, 1, kNameField)).Zone();
    out.Print(MidText(climate, 1, kNameField)).EndLine();
}

std::uint64_t RunCount(const RunLists& lists) {
    // The cast makes the whole product 64 bits wide; an empty list gives 0, just as ForEachRun
    // then makes no call.
    return static_cast<std::uint64_t>(lists.plants.size()) * lists.soils.size() *
           lists.climates.size();
}

void ForEachRun(
    const RunLists& lists,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& each) {
    for (const std::string& plant : lists.plants)
        for (const std::string& soil : lists.soils)
            for (const std::string& climate : lists.climates) each(plant, soil, climate);
}

bool IsBlankRunLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

bool RunListFile::NextRun(std::string& line) {
    while (lines_.Next(line))
        if (!IsBlankRunLine(line)) return true;
    return false;
}

}  // namespace tav
