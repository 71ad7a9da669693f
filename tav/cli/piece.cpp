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
    w.BeginObject();
    w.Key("schema").Value(p.schema);
    w.Key("kind").Value(p.kind);
    w.Key("format").Value(p.format);
    w.Key("table").Value(p.table);
    w.Key("shard").Value(p.shard.index);
    w.Key("shards").Value(p.shard.count);
    w.Key("runs").Value(p.runs);
    w.Key("first_run").Value(p.range.first);
    w.Key("last_run").Value(p.range.last);
    w.Key("fingerprint").Value(p.fingerprint);
    w.Key("bytes").Value(static_cast<long long>(p.bytes));
    w.Key("checksum").Value(p.checksum);
    w.Key("data").Value(p.data);
    w.EndObject();
    out += '\n';
    return out;
}

namespace {

using Json = nlohmann::json;

[[noreturn]] void NotASidecar(const std::string& path, const std::string& why) {
    throw FatalError(path + ": not a piece sidecar of tav batch (" + why + ")");
}

const Json& Member(const Json& j, const std::string& path, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) NotASidecar(path, std::string("no member ") + key);
    return *it;
}

// A member that must be a JSON integer from lo to hi. A fraction, an exponent form or a number
// beyond long long is refused here, so no double is ever cast to an integer.
long long WholeNumber(const Json& j, const std::string& path, const char* key, long long lo,
                      long long hi) {
    const Json& v = Member(j, path, key);
    if (!v.is_number_integer()) NotASidecar(path, std::string(key) + " is not a whole number");
    // A non-negative JSON integer is held unsigned; one beyond long long is out of any range.
    const bool beyond = v.is_number_unsigned() &&
                        v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX);
    const long long value = beyond ? 0 : v.get<long long>();
    const bool inRange = !beyond && value >= lo && value <= hi;
    if (!inRange)
        NotASidecar(path, std::string(key) + " is not from " + std::to_string(lo) + " to " +
                              std::to_string(hi));
    return value;
}

std::string Text(const Json& j, const std::string& path, const char* key) {
    const Json& v = Member(j, path, key);
    if (!v.is_string()) NotASidecar(path, std::string(key) + " is not a string");
    return v.get<std::string>();
}

}  // namespace

PieceInfo ReadPiece(const std::string& path) {
    std::string content;
    for (const std::string& line : ReadAllLines(path)) content += line + "\n";
    Json j;
    try {
        j = Json::parse(content);
    } catch (const Json::out_of_range& e) {
        // A number such as 1e400: JSON, but beyond the range of a double.
        const std::string what = e.what();  // "[json.exception.out_of_range.406] number ..."
        NotASidecar(
            path, "a number beyond the range of a double: " +
                      what.substr(what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2));
    } catch (const Json::exception&) {
        NotASidecar(path, "not JSON");
    }
    if (!j.is_object()) NotASidecar(path, "not a JSON object");
    PieceInfo p;
    const auto kind = j.find("kind");
    if (kind != j.end() && kind->is_string() && *kind == "map") {
        p.kind = "map";  // a piece of tav-map, which checks its own sidecars
        return p;
    }
    // The schema first: a later schema may have other members.
    const long long schema = WholeNumber(j, path, "schema", LLONG_MIN, LLONG_MAX);
    if (schema != kPieceSchema)
        throw FatalError(path + ": piece schema " + std::to_string(schema) + " is not the schema " +
                         std::to_string(kPieceSchema) +
                         " this tav reads: the piece was made by another version of tav; make "
                         "every piece again with this one");
    p.kind = Text(j, path, "kind");
    if (p.kind != "batch") return p;  // the caller names the kind
    p.format = Text(j, path, "format");
    p.table = Text(j, path, "table");
    p.shard.count = WholeNumber(j, path, "shards", 1, kMaxShards);
    p.shard.index = WholeNumber(j, path, "shard", 1, p.shard.count);
    // At most LLONG_MAX - 1 runs, so that run runs + 1 (of an empty last slice) has a number.
    p.runs = WholeNumber(j, path, "runs", 0, LLONG_MAX - 1);
    p.range.first = WholeNumber(j, path, "first_run", 1, p.runs + 1);
    p.range.last = WholeNumber(j, path, "last_run", p.range.first - 1, p.runs);
    p.fingerprint = Text(j, path, "fingerprint");
    p.bytes = static_cast<unsigned long long>(WholeNumber(j, path, "bytes", 0, LLONG_MAX));
    p.checksum = Text(j, path, "checksum");
    p.data = Text(j, path, "data");
    if (!batch::IsPlainName(p.data))
        NotASidecar(path, "data is not a file name in the sidecar's folder");
    return p;
}

}  // namespace tav::cli
