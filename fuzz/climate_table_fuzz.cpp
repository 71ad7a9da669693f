// Climate tables as climate import reads and checks them, and climate files as climate export
// reads them: the same bytes served as both.
#include <cstdint>
#include <string>

#include "climate/table_export.h"
#include "climate/table_import.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool fao : {false, true}) {
        tav::TableOptions options;
        options.fao = fao;
        if (fao) options.units.chosen = {2, 0, 1, 1};
        std::vector<std::string> messages;
        const tav::CheckedTable checked = tav::CheckTableText(text, options, "T.CSV", messages);
        if (messages.empty())
            for (const tav::TableStation& s : checked.stations) tav::StationFileText(s.build);
    }
    const std::string path = tav::fuzz::Serve("T.CTV", data, size);
    tav::ExportClimateFile(path);
    return 0;
}
