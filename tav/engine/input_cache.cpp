/*
 * Looks a path up in the map for its type of file and parses the file only on a miss.
 */
#include "tav/engine/input_cache.h"

namespace tav {

const ParsedPlant& InputCache::plant(const std::string& path) {
    auto it = plants_.find(path);
    // An unordered_map leaves its elements in place when it grows, so references handed out
    // earlier survive this insertion.
    if (it == plants_.end()) it = plants_.emplace(path, ParsePlantFile(path)).first;
    return it->second;
}

const ParsedSoil& InputCache::soil(const std::string& path) {
    auto it = soils_.find(path);
    if (it == soils_.end()) it = soils_.emplace(path, ParseSoilFile(path)).first;
    return it->second;
}

const ParsedClimate& InputCache::climate(const std::string& path) {
    auto it = climates_.find(path);
    if (it == climates_.end()) it = climates_.emplace(path, ParseClimateFile(path)).first;
    return it->second;
}

}  // namespace tav
