// Files read once for many runs: the parsed plant, soil and climate files of a batch by path. The
// console's batch loop and the command line's batch both keep their inputs here.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "tav/engine/climate_input.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/soil.h"

namespace tav {

// Each file is read the first time a run asks for it; a file that cannot be read is kept with its
// failure, which the run raises where it reads that file. The references stay valid while the
// cache lives. Not for runs that must see a file changed since it was first read.
class InputCache {
  public:
    // How a first read is made: at once on this thread (no reader), or handed as a task to
    // `reader` (a batch's thread pool), whose tasks must all be done before an entry is used.
    using Reader = std::function<void(std::function<void()> read)>;
    InputCache() = default;
    explicit InputCache(Reader reader) : reader_(std::move(reader)) {}
    // `wholeClimates`: climate files are read by ParseWholeClimateFile (the command line), which
    // refuses a file without all its items and values; the console reads them as they are.
    InputCache(Reader reader, bool wholeClimates)
        : reader_(std::move(reader)), wholeClimates_(wholeClimates) {}

    const ParsedPlant& Plant(const std::string& path);
    const ParsedSoil& Soil(const std::string& path);
    const ParsedClimate& Climate(const std::string& path);

  private:
    template <typename Parsed>
    const Parsed& ReadOnce(std::unordered_map<std::string, Parsed>& files, const std::string& path,
                           Parsed (*parse)(const std::string&));

    Reader reader_;
    bool wholeClimates_ = false;
    std::unordered_map<std::string, ParsedPlant> plants_;
    std::unordered_map<std::string, ParsedSoil> soils_;
    std::unordered_map<std::string, ParsedClimate> climates_;
};

}  // namespace tav
