// The run list MULTFILE.TMP: one prediction a line, the plant, soil and climate file names laid out
// in the 14-column print zones (columns 1, 15 and 29), so a line is at most 40 characters long.
// MULTITAV writes it; TAV's batch and the command line read it, through one reader of its lines
// (RunListFile) and one of its columns (RunListField).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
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

// Field k of a run-list line (0 plant in columns 1-12, 1 soil in 15-26, 2 climate in 29-40), its
// blanks after the name dropped; empty where the line is shorter.
inline std::string_view RunListField(std::string_view line, int k) {
    const std::size_t from = static_cast<std::size_t>(14 * k);
    const std::string_view field = from < line.size() ? line.substr(from, 12) : std::string_view();
    std::size_t size = field.size();
    while (size > 0 && field[size - 1] == ' ') --size;
    return field.substr(0, size);
}

// A line that is empty or all blanks names no files and is no run (a hand-written run list often
// ends with one).
bool IsBlankRunLine(std::string_view line);

// The run list at `path` read as it is needed, so that a batch of any length holds one line of it
// at a time. Lines are split as ReadAllLines splits them; blank lines are skipped.
class RunListFile {
  public:
    // Opens the run list or throws FatalError naming it; `limit` as for LineStream.
    explicit RunListFile(const std::string& path, long long limit = kMaxReadFileSize)
        : lines_(path, limit) {}
    // Bytes `from` to `to` of the run list `whole` has open, as LineStream's slices.
    RunListFile(const RunListFile& whole, long long from, long long to)
        : lines_(whole.lines_, from, to) {}
    // The next line that makes a run; false at the end of the list.
    bool NextRun(std::string& line);
    // Back to the first run of the list that was opened.
    void Rewind() { lines_.Rewind(); }
    const std::string& Path() const { return lines_.Path(); }
    long long Size() const { return lines_.Size(); }
    long long SkipLine() { return lines_.SkipLine(); }

  private:
    LineStream lines_;
};

}  // namespace tav
