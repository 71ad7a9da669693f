// climate import: the climate files of a table's stations, each entered in its kind's catalogue.
#pragma once

#include <string>
#include <vector>

#include "climate/climate_state.h"
#include "climate/table_station.h"

namespace tav {

struct ImportRequest {
    std::string table;     // the table's path, as the user gave it
    bool replace = false;  // an existing climate file of the same name is replaced
    TableOptions options;
};

struct ImportOutcome {
    int status = 0;                     // 0 all written, 1 nothing written
    std::vector<std::string> messages;  // "climate: TABLE:LINE: column: reason", in table order
    std::vector<std::string> written;   // the paths of the climate files made
    // "climate: TABLE:LINE: warning: ...": values taken as they are that no station gives (a
    // minimum temperature above the maximum...), in table order. They do not change the status.
    std::vector<std::string> warnings;
    std::vector<std::string> notices;  // what was done besides (an earlier import finished)
};

// The warnings of a checked station's values, each naming the table line of its period.
std::vector<std::string> StationWarnings(const std::string& table, const TableStation& station);

// The table's text: read whole from a regular file of at most kTableSizeLimit bytes, or a
// FatalError naming the file.
std::string ReadTableFile(const std::string& path);
inline constexpr std::size_t kTableSizeLimit = 64u << 20;

// The checked stations of a table's text, or the problems as messages naming `name`.
CheckedTable CheckTableText(const std::string& text, const TableOptions& options,
                            const std::string& name, std::vector<std::string>& messages);

// Checks the table; when every value is good and no name is in use (or `replace`), writes every
// station's climate file and the catalogues of their kinds in the working directory. Nothing is
// written when anything is wrong.
ImportOutcome ImportTable(const ImportRequest& request);

// The climate file text of a station, as CLIMATE writes it.
std::string StationFileText(const ClimateBuild& build);

}  // namespace tav
