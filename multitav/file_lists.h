// Picking the lists of plant, soil and climate files: the chooser again and again while the user
// wants more files.
#pragma once

#include <string>
#include <vector>

#include "common/console.h"

namespace tav {

// How one list is picked: the heading above the listing, the more-files question, and where that
// question is asked again after an answer other than 1 or 0 (row 0: without clearing the screen).
struct FileListStep {
    const char* heading;
    const char* question;
    int retryRow;
    int retryCol;
};

extern const FileListStep kPlantFilesStep;
extern const FileListStep kSoilFilesStep;
extern const FileListStep kClimateFilesStep;

// Replaces `names` by the files picked from the catalogue, each the first 12 characters of its
// catalogue line. False when the user quits the chooser (the list is then incomplete).
bool ChooseFileList(Console& screen, const std::string& cataloguePath, const FileListStep& step,
                    std::vector<std::string>& names);

}  // namespace tav
