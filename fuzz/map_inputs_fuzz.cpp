// The text inputs of tav map: the grid manifest (JSON) and the soil table (CSV). The first byte
// picks the reader; any input either parses into a checked manifest or table, or is a FatalError.
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "tav/map/manifest.h"
#include "tav/map/soil_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            const tav::map::GridManifest m = tav::map::ParseManifest(text, "g/grid.json");
            if (m.kind < 1 || m.kind > 6 || !m.items[0]) __builtin_trap();
        } else {
            const tav::map::SoilTable t = tav::map::ParseSoilTable(text, "t/soils.csv");
            if (t.soils.empty()) __builtin_trap();
            for (const auto& [cls, index] : t.byClass)
                if (index < 0 || index >= static_cast<int>(t.soils.size())) __builtin_trap();
        }
    } catch (const tav::FatalError&) {
    }
    return 0;
}
