// The checks of `tav check` on each kind of file the suite reads: what the engine would refuse
// or misread, found with the file and the line.
#pragma once

#include <string>
#include <vector>

namespace tav::cli {

struct Finding {
    std::string path;  // as shown to the user
    long line = 0;     // from 1; 0 when the fault has no line
    std::string text;
};

using Findings = std::vector<Finding>;

// A plant file: the reader's refusals (no "***" line, a block cut short), ratings outside 0 to 9,
// breakpoints out of order, a 999 beyond the eighth breakpoint (not in texture blocks: 11, and 23
// when the quality factor is 11), an NLD of 0.
void CheckPlantFile(const std::string& path, const std::string& shown, Findings& out);

// A soil file: no site line (" 1." in the first ten lines) or no depth (no item-4 line).
void CheckSoilFile(const std::string& path, const std::string& shown, Findings& out);

// A climate file: the reader's refusals (no "***"), an item 1 to 11 or a period missing, a
// whole-number item beyond 16 bits, an extension that is not the kind of its folder (`kind` 1 to
// 6, 0 when the folder is not a climate folder), a first line that names another kind than the
// extension.
// Values the suite takes as they are but that mean nothing real (tmin above tmax, a negative rain,
// an unreadable latitude...) go to `warnings` when it is given.
void CheckClimateFile(const std::string& path, const std::string& shown, int folderKind,
                      Findings& out, Findings* warnings = nullptr);

}  // namespace tav::cli
