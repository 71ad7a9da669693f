#include "tav/cli/piece.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "batch/names.h"
#include "common/errors.h"
#include "common/files.h"
#include "tav/cli/subcommand.h"
#include "tav/render/json/json_writer.h"

namespace tav::cli {

std::string PieceText(const PieceInfo& p) {
    std::string out;
    json::Writer w(out);
    w.beginObject();
    w.key("schema").value(p.schema);
    w.key("kind").value(p.kind);
    w.key("format").value(p.format);
    w.key("table").value(p.table);
    w.key("shard").value(p.shard.index);
    w.key("shards").value(p.shard.count);
    w.key("runs").value(p.runs);
    w.key("first_run").value(p.range.first);
    w.key("last_run").value(p.range.last);
    w.key("fingerprint").value(p.fingerprint);
    w.key("bytes").value(static_cast<long long>(p.bytes));
    w.key("checksum").value(p.checksum);
    w.key("data").value(p.data);
    w.endObject();
    out += '\n';
    return out;
}

namespace {

using Json = nlohmann::json;

[[noreturn]] void notASidecar(const std::string& path, const std::string& why) {
    throw FatalError(path + ": not a piece sidecar of tav batch (" + why + ")");
}

const Json& member(const Json& j, const std::string& path, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) notASidecar(path, std::string("no member ") + key);
    return *it;
}

// A member that must be a JSON integer from lo to hi. A fraction, an exponent form or a number
// beyond long long is refused here, so no double is ever cast to an integer.
long long wholeNumber(const Json& j, const std::string& path, const char* key, long long lo,
                      long long hi) {
    const Json& v = member(j, path, key);
    if (!v.is_number_integer()) notASidecar(path, std::string(key) + " is not a whole number");
    // A non-negative JSON integer is held unsigned; one beyond long long is out of any range.
    const bool beyond = v.is_number_unsigned() &&
                        v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX);
    const long long value = beyond ? 0 : v.get<long long>();
    const bool inRange = !beyond && value >= lo && value <= hi;
    if (!inRange)
        notASidecar(path, std::string(key) + " is not from " + std::to_string(lo) + " to " +
                              std::to_string(hi));
    return value;
}

std::string text(const Json& j, const std::string& path, const char* key) {
    const Json& v = member(j, path, key);
    if (!v.is_string()) notASidecar(path, std::string(key) + " is not a string");
    return v.get<std::string>();
}

}  // namespace

PieceInfo ReadPiece(const std::string& path) {
    std::string content;
    for (const std::string& line : readAllLines(path)) content += line + "\n";
    Json j;
    try {
        j = Json::parse(content);
    } catch (const Json::out_of_range& e) {
        // A number such as 1e400: JSON, but beyond the range of a double.
        const std::string what = e.what();  // "[json.exception.out_of_range.406] number ..."
        notASidecar(
            path, "a number beyond the range of a double: " +
                      what.substr(what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2));
    } catch (const Json::exception&) {
        notASidecar(path, "not JSON");
    }
    if (!j.is_object()) notASidecar(path, "not a JSON object");
    PieceInfo p;
    const auto kind = j.find("kind");
    if (kind != j.end() && kind->is_string() && *kind == "map") {
        p.kind = "map";  // a piece of tav-map, which checks its own sidecars
        return p;
    }
    // The schema first: a later schema may have other members.
    const long long schema = wholeNumber(j, path, "schema", LLONG_MIN, LLONG_MAX);
    if (schema != kPieceSchema)
        throw FatalError(path + ": piece schema " + std::to_string(schema) + " is not the schema " +
                         std::to_string(kPieceSchema) +
                         " this tav reads: the piece was made by another version of tav; make "
                         "every piece again with this one");
    p.kind = text(j, path, "kind");
    if (p.kind != "batch") return p;  // the caller names the kind
    p.format = text(j, path, "format");
    p.table = text(j, path, "table");
    p.shard.count = wholeNumber(j, path, "shards", 1, kMaxShards);
    p.shard.index = wholeNumber(j, path, "shard", 1, p.shard.count);
    // At most LLONG_MAX - 1 runs, so that run runs + 1 (of an empty last slice) has a number.
    p.runs = wholeNumber(j, path, "runs", 0, LLONG_MAX - 1);
    p.range.first = wholeNumber(j, path, "first_run", 1, p.runs + 1);
    p.range.last = wholeNumber(j, path, "last_run", p.range.first - 1, p.runs);
    p.fingerprint = text(j, path, "fingerprint");
    p.bytes = static_cast<unsigned long long>(wholeNumber(j, path, "bytes", 0, LLONG_MAX));
    p.checksum = text(j, path, "checksum");
    p.data = text(j, path, "data");
    if (!batch::IsPlainName(p.data))
        notASidecar(path, "data is not a file name in the sidecar's folder");
    return p;
}

}  // namespace tav::cli
