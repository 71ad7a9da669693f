/*
 * Keeps one parsed entry per path in three maps, one for each sort of file, which share a single
 * lookup. The first request for a path parses it at once or hands the parsing to the reader; later
 * requests return the same entry.
 */
#include "tav/engine/input_cache.h"

namespace tav {

template <typename Parsed>
const Parsed& InputCache::ReadOnce(std::unordered_map<std::string, Parsed>& files,
                                   const std::string& path, Parsed (*parse)(const std::string&)) {
    // With a reader, an entry found here may still be waiting for its task; it is returned all the
    // same, and no second task is made.
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    if (!reader_) return files.emplace(path, parse(path)).first->second;
    // The entry's place stays where it is while others are added, for the task to fill.
    Parsed& slot = files.emplace(path, Parsed{}).first->second;
    // The path is captured by value because the task may run after the caller's string is gone.
    // The slot is captured by reference, so the cache must outlive its tasks.
    reader_([&slot, path, parse] { slot = parse(path); });
    return slot;
}

const ParsedPlant& InputCache::Plant(const std::string& path) {
    return ReadOnce(plants_, path, ParsePlantFile);
}

const ParsedSoil& InputCache::Soil(const std::string& path) {
    return ReadOnce(soils_, path, ParseSoilFile);
}

const ParsedClimate& InputCache::Climate(const std::string& path) {
    // The choice of parser is fixed when the cache is constructed, so one path cannot be held in
    // both forms.
    return ReadOnce(climates_, path, wholeClimates_ ? ParseWholeClimateFile : ParseClimateFile);
}

}  // namespace tav
