/*
 * Turns the JSON text of a grid manifest into a checked GridManifest, or throws a FatalError that
 * begins with the manifest's path. ParseManifest makes two passes: the first takes the climate
 * kind and the starting period, the second hands each item to ReadItem, which needs both to work
 * out the period of each of twelve files. ReadItem accepts a path, a list or an object, expands
 * patterns with ExpandPeriodPattern and makes relative paths relative to the manifest's folder
 * with Resolve. No raster is opened here.
 */
#include "tav/map/manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"

namespace tav::map {

namespace {

using nlohmann::json;

// Does not return, and the callers rely on it: they use a value straight after the test that calls
// this, with no else branch.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw FatalError(path + ": " + why);
}

// A JSON number that is a whole number, or nullopt.
std::optional<int> WholeNumber(const json& v) {
    // Values beyond a million either way give nullopt, which keeps the casts within int. A number
    // written as 3.0 counts as whole and gives 3, while 2.5 gives nullopt, as does a text such as
    // "3".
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

double FiniteNumber(const json& v, const std::string& path, const std::string& what) {
    if (!v.is_number()) Fail(path, what + " is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(path, what + " is not a finite number");
    return d;
}

// Makes a raster path relative to the manifest's folder. Absolute paths come back unchanged, and
// so do relative ones when the manifest's own path has no folder part, which leaves them relative
// to the working directory.
std::string Resolve(const std::string& manifestPath, const std::string& rasterPath) {
    namespace fs = std::filesystem;
    // A GDAL subdataset name, DRIVER:"file":name: its file is relative to the manifest.
    const std::size_t q1 = rasterPath.find(":\"");
    // A slash before the :" means an ordinary path that merely contains these characters; with no
    // slash at all, find_first_of gives npos, which is greater than q1. For a manifest
    // /data/grid.json, NETCDF:"clim.nc":tmax becomes NETCDF:"/data/clim.nc":tmax. The inner name
    // holds no quote, so the call to itself goes one level deep. Without a closing quote the text
    // is treated as a plain path.
    if (q1 != std::string::npos && q1 > 0 && rasterPath.find_first_of("/\\") > q1) {
        const std::size_t q2 = rasterPath.find('"', q1 + 2);
        if (q2 != std::string::npos)
            return rasterPath.substr(0, q1 + 2) +
                   Resolve(manifestPath, rasterPath.substr(q1 + 2, q2 - q1 - 2)) +
                   rasterPath.substr(q2);
    }
    const fs::path p(rasterPath);
    if (p.is_absolute()) return rasterPath;
    const fs::path folder = fs::path(manifestPath).parent_path();
    return folder.empty() ? rasterPath : (folder / p).string();
}

// Looks for the opening only, so that a malformed placeholder such as "{period" is sent to
// ExpandPeriodPattern and refused there, rather than taken for a file name.
bool IsPattern(const std::string& p) {
    return p.find("{period") != std::string::npos;
}

// A list of twelve raster paths, one per period.
std::vector<std::string> ReadList(const json& v, const std::string& path, const std::string& what) {
    if (v.size() != 12)
        Fail(path,
             what + ": a list of " + std::to_string(v.size()) + " files, not 12 (one per period)");
    std::vector<std::string> files;
    for (const json& f : v) {
        if (!f.is_string() || f.get<std::string>().empty())
            Fail(path, what + ": every file of the list must be a path");
        files.push_back(f.get<std::string>());
    }
    return files;
}

// Builds one item from any of its three forms: a path, a list of twelve paths, or an object with
// "path" and optional settings. `kind` and `start` must have been checked by the caller, because
// they are used below without a test.
ItemSource ReadItem(const json& v, const std::string& path, const std::string& name, int kind,
                    int start) {
    ItemSource src;
    const std::string what = "item \"" + name + "\"";
    std::vector<std::string> list;
    // A list is kept whole in `list`, while its first entry goes into src.path to be shown as the
    // item's path. front() is valid because ReadList returns exactly twelve entries.
    auto takePath = [&](const json& value) {
        if (value.is_string()) {
            src.path = value.get<std::string>();
        } else if (value.is_array()) {
            list = ReadList(value, path, what);
            src.path = list.front();
        } else {
            Fail(path, what + ": \"path\" is neither a path nor a list of twelve paths");
        }
    };
    if (v.is_string() || v.is_array()) {
        takePath(v);
    } else if (v.is_object()) {
        for (const auto& [key, value] : v.items()) {
            if (key == "path") {
                takePath(value);
            } else if (key == "variable") {
                if (!value.is_string() || value.get<std::string>().empty())
                    Fail(path, what + ": \"variable\" is not a name");
                src.variable = value.get<std::string>();
            } else if (key == "units") {
                if (!value.is_string()) Fail(path, what + ": \"units\" is not a text");
                src.units = value.get<std::string>();
            } else if (key == "scale") {
                src.scale = FiniteNumber(value, path, what + ": \"scale\"");
            } else if (key == "offset") {
                src.offset = FiniteNumber(value, path, what + ": \"offset\"");
            } else {
                Fail(path,
                     what + ": unknown key \"" + key + "\" (path, variable, units, scale, offset)");
            }
        }
        // The loop above accepts keys in whatever order they come, so a missing "path" can only be
        // noticed after it.
        if (!v.contains("path")) Fail(path, what + " has no \"path\"");
    } else {
        Fail(path, what +
                       " is neither a raster path, a list of twelve, nor an object {\"path\", "
                       "\"variable\", \"units\", \"scale\", \"offset\"}");
    }
    if (src.path.empty()) Fail(path, what + ": the raster path is empty");
    // From here on the item has either twelve files or one. The entries of a list are used as
    // written: a "{period}" inside one is not expanded.
    if (!list.empty() || IsPattern(src.path)) {
        if (!src.variable.empty())
            Fail(path, what + ": \"variable\" names a variable of one file, not of twelve");
        for (int c = 1; c <= 12; ++c) {
            const int perYear = ClimateKindInfoOf(kind)->periodsPerYear;
            // Column c counts from 1 at the starting period and wraps at the end of the year. With
            // start 11 and 12 periods a year, column 1 gives (11 + 1 - 2) % 12 + 1 = 11, column 2
            // gives 12 and column 3 gives 1. Only patterns use this number; a list is already in
            // column order.
            const int period = (start + c - 2) % perYear + 1;
            const std::string file = list.empty() ? ExpandPeriodPattern(src.path, period)
                                                  : list[static_cast<std::size_t>(c - 1)];
            // Only a faulty pattern gets here, since ReadList has refused empty entries.
            if (file.empty())
                Fail(path, what + ": the pattern \"" + src.path +
                               "\" is not one "
                               "of {period} or {period:0N}");
            src.periodPaths.push_back(Resolve(path, file));
        }
        // Both branches set resolvedPath, so a reader can open it for either kind of item; here it
        // is the file of the first column.
        src.resolvedPath = src.periodPaths.front();
    } else {
        src.resolvedPath = Resolve(path, src.path);
    }
    return src;
}

}  // namespace

// Replaces each placeholder by the number and copies the other text as it stands, including other
// braces. "t_{period:02}.tif" with period 3 gives "t_03.tif". An empty result means a fault: no
// placeholder, no closing brace, or a format other than ":0N".
std::string ExpandPeriodPattern(const std::string& pattern, int period) {
    std::string out;
    std::size_t at = 0;
    bool any = false;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find("{period", at);
        if (open == std::string::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, open - at);
        const std::size_t close = pattern.find('}', open);
        if (close == std::string::npos) return "";
        // 7 is the length of "{period", so `format` is what stands between it and the brace:
        // empty, or ":02".
        const std::string format = pattern.substr(open + 7, close - open - 7);
        std::string number = std::to_string(period);
        if (!format.empty()) {
            // ":0N": zero-padded to N digits (1 to 9).
            if (format.size() != 3 || format[0] != ':' || format[1] != '0' || format[2] < '1' ||
                format[2] > '9')
                return "";
            const std::size_t width = static_cast<std::size_t>(format[2] - '0');
            // Padding only lengthens: period 12 with ":01" stays "12".
            if (number.size() < width) number.insert(0, width - number.size(), '0');
        }
        out += number;
        any = true;
        at = close + 1;
    }
    return any ? out : "";
}

namespace {}  // namespace

// Unknown keys are refused rather than skipped, so a misspelt setting cannot pass unnoticed.
GridManifest ParseManifest(const std::string& text, const std::string& path) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers beyond a double's range
        Fail(path, std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail(path, "the manifest is not a JSON object");

    GridManifest m;
    m.path = path;
    m.text = text;
    bool hasKind = false, hasItems = false;
    for (const auto& [key, value] : doc.items()) {
        if (key == "kind") {
            const auto k = WholeNumber(value);
            if (!k || !ClimateKindInfoOf(*k)) Fail(path, "\"kind\" must be a climate kind 1 to 6");
            m.kind = *k;
            hasKind = true;
        } else if (key == "start") {
            const auto s = WholeNumber(value);
            if (!s) Fail(path, "\"start\" must be a whole number");
            m.start = *s;
        } else if (key == "items") {
            // Only the type is checked in this pass. The JSON object yields its keys in sorted
            // order, "items" before "kind" and "start", so the items cannot be read until the loop
            // is over.
            if (!value.is_object()) Fail(path, "\"items\" must be an object of item rasters");
            hasItems = true;
        } else if (key == "description") {
            if (!value.is_string()) Fail(path, "\"description\" must be a text");
        } else {
            Fail(path, "unknown key \"" + key + "\" (kind, start, items, description)");
        }
    }
    if (!hasKind) Fail(path, "no \"kind\" (the climate kind, 1 to 6)");
    if (!hasItems) Fail(path, "no \"items\"");
    // The pointer is not null: "kind" was accepted above only if it has an entry.
    const ClimateKindInfo& kind = *ClimateKindInfoOf(m.kind);
    if (m.start < 1 || m.start > kind.periodsPerYear)
        Fail(path, "\"start\" " + std::to_string(m.start) + " is not a period of kind " +
                       std::to_string(m.kind) + " (1 to " + std::to_string(kind.periodsPerYear) +
                       ")");
    if (m.kind == 2 && m.start != 1)
        Fail(path, "kind 2 (monthly averages) always starts in period 1");
    for (const auto& [name, item] : doc["items"].items()) {
        // The index found here is the item's place in kItemNames, and thus in m.items, whatever
        // the order in the manifest.
        std::size_t i = 0;
        while (i < kItemNames.size() && name != kItemNames[i]) ++i;
        if (i == kItemNames.size())
            Fail(path, "unknown climate item \"" + name +
                           "\" (rain, evap, irrig, flood, daylength, solar, tmax, tmin, "
                           "tlow, wind, wind_max)");
        m.items[i] = ReadItem(item, path, name, m.kind, m.start);
    }
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        // Irrigation, flood and day length may be left out and stay nullopt; the other eight items
        // are required.
        if (m.items[i] || i == kIrrig || i == kFlood || i == kDaylength) continue;
        Fail(path, std::string("no raster for the item \"") + kItemNames[i] + "\"");
    }
    return m;
}

GridManifest ReadManifest(const std::string& path) {
    // A regular file of at most the suite's input size: a FIFO or a device is refused at once.
    return ParseManifest(ReadWholeFile(path), path);
}

}  // namespace tav::map
