#include "tav/map/manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/climate_kind.h"
#include "common/errors.h"

namespace tav::map {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw FatalError(path + ": " + why);
}

// A JSON number that is a whole number, or nullopt.
std::optional<int> wholeNumber(const json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < -1000000 || n > 1000000) return std::nullopt;
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 1e6)
            return static_cast<int>(d);
    }
    return std::nullopt;
}

double finiteNumber(const json& v, const std::string& path, const std::string& what) {
    if (!v.is_number()) fail(path, what + " is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(path, what + " is not a finite number");
    return d;
}

std::string resolve(const std::string& manifestPath, const std::string& rasterPath) {
    namespace fs = std::filesystem;
    const fs::path p(rasterPath);
    if (p.is_absolute()) return rasterPath;
    const fs::path folder = fs::path(manifestPath).parent_path();
    return folder.empty() ? rasterPath : (folder / p).string();
}

ItemSource readItem(const json& v, const std::string& path, const std::string& name) {
    ItemSource src;
    const std::string what = "item \"" + name + "\"";
    if (v.is_string()) {
        src.path = v.get<std::string>();
    } else if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            if (key == "path") {
                if (!value.is_string()) fail(path, what + ": \"path\" is not a text");
                src.path = value.get<std::string>();
            } else if (key == "scale") {
                src.scale = finiteNumber(value, path, what + ": \"scale\"");
            } else if (key == "offset") {
                src.offset = finiteNumber(value, path, what + ": \"offset\"");
            } else {
                fail(path, what + ": unknown key \"" + key + "\" (path, scale, offset)");
            }
        }
        if (!v.contains("path")) fail(path, what + " has no \"path\"");
    } else {
        fail(path,
             what + " is neither a raster path nor an object {\"path\", \"scale\", \"offset\"}");
    }
    if (src.path.empty()) fail(path, what + ": the raster path is empty");
    src.resolvedPath = resolve(path, src.path);
    return src;
}

}  // namespace

GridManifest ParseManifest(const std::string& text, const std::string& path) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers beyond a double's range
        fail(path, std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) fail(path, "the manifest is not a JSON object");

    GridManifest m;
    m.path = path;
    m.text = text;
    bool hasKind = false, hasItems = false;
    for (const auto& [key, value] : doc.items()) {
        if (key == "kind") {
            const auto k = wholeNumber(value);
            if (!k || !climateKindInfo(*k)) fail(path, "\"kind\" must be a climate kind 1 to 6");
            m.kind = *k;
            hasKind = true;
        } else if (key == "start") {
            const auto s = wholeNumber(value);
            if (!s) fail(path, "\"start\" must be a whole number");
            m.start = *s;
        } else if (key == "items") {
            if (!value.is_object()) fail(path, "\"items\" must be an object of item rasters");
            for (const auto& [name, item] : value.items()) {
                std::size_t i = 0;
                while (i < kItemNames.size() && name != kItemNames[i]) ++i;
                if (i == kItemNames.size())
                    fail(path, "unknown climate item \"" + name +
                                   "\" (rain, evap, irrig, flood, daylength, solar, tmax, tmin, "
                                   "tlow, wind, wind_max)");
                m.items[i] = readItem(item, path, name);
            }
            hasItems = true;
        } else if (key == "description") {
            if (!value.is_string()) fail(path, "\"description\" must be a text");
        } else {
            fail(path, "unknown key \"" + key + "\" (kind, start, items, description)");
        }
    }
    if (!hasKind) fail(path, "no \"kind\" (the climate kind, 1 to 6)");
    if (!hasItems) fail(path, "no \"items\"");
    const ClimateKindInfo& kind = *climateKindInfo(m.kind);
    if (m.start < 1 || m.start > kind.periodsPerYear)
        fail(path, "\"start\" " + std::to_string(m.start) + " is not a period of kind " +
                       std::to_string(m.kind) + " (1 to " + std::to_string(kind.periodsPerYear) +
                       ")");
    if (m.kind == 2 && m.start != 1)
        fail(path, "kind 2 (monthly averages) always starts in period 1");
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        if (m.items[i] || i == kIrrig || i == kFlood || i == kDaylength) continue;
        fail(path, std::string("no raster for the item \"") + kItemNames[i] + "\"");
    }
    return m;
}

GridManifest ReadManifest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FatalError(path + ": cannot open the manifest");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw FatalError(path + ": cannot read the manifest");
    return ParseManifest(text.str(), path);
}

}  // namespace tav::map
