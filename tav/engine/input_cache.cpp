#include "tav/engine/input_cache.h"

namespace tav {

template <typename Parsed>
const Parsed& InputCache::readOnce(std::unordered_map<std::string, Parsed>& files,
                                   const std::string& path, Parsed (*parse)(const std::string&)) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    if (!reader_) return files.emplace(path, parse(path)).first->second;
    // The entry's place stays where it is while others are added, for the task to fill.
    Parsed& slot = files.emplace(path, Parsed{}).first->second;
    reader_([&slot, path, parse] { slot = parse(path); });
    return slot;
}

const ParsedPlant& InputCache::plant(const std::string& path) {
    return readOnce(plants_, path, ParsePlantFile);
}

const ParsedSoil& InputCache::soil(const std::string& path) {
    return readOnce(soils_, path, ParseSoilFile);
}

const ParsedClimate& InputCache::climate(const std::string& path) {
    return readOnce(climates_, path, wholeClimates_ ? ParseWholeClimateFile : ParseClimateFile);
}

}  // namespace tav
