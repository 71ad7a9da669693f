// climate export: a climate file as a table of twelve rows, which climate import turns back into
// the same file.
#pragma once

#include <string>
#include <vector>

namespace tav {

struct ExportOutcome {
    int status = 0;                     // 0 the table is made, 1 the file cannot be read as one
    std::string table;                  // header and twelve rows, each ended by CR LF
    std::vector<std::string> messages;  // errors, or warnings when an import would not give
                                        // back the file byte for byte
};

// The table of the climate file at `path` (its kind from its extension, its file name from its
// base name). The fields are the file's own texts: identification texts as they stand, values
// and day lengths without their blanks.
ExportOutcome ExportClimateFile(const std::string& path);

}  // namespace tav
