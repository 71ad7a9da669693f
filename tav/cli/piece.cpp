#include "tav/cli/piece.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "common/files.h"
#include "tav/cli/subcommand.h"
#include "tav/render/json/json_writer.h"

namespace tav::cli {

namespace {

bool parseCount(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

Shard ParseShard(const std::string& text) {
    const auto slash = text.find('/');
    Shard s;
    if (slash == std::string::npos ||
        !parseCount(std::string_view(text).substr(0, slash), s.index) ||
        !parseCount(std::string_view(text).substr(slash + 1), s.count) || s.count < 1 ||
        s.count > kMaxShards || s.index < 1 || s.index > s.count)
        throw UsageError("--shard " + text +
                         ": expected I/N with 1 <= I <= N <= " + std::to_string(kMaxShards));
    return s;
}

RunRange SliceOf(const Shard& shard, long long runs) {
    // floor((I - 1) R / N) + 1 to floor(I R / N), as i q + floor(i r / N) with R = q N + r, so
    // no product overflows (N is at most kMaxShards).
    const long long q = runs / shard.count, r = runs % shard.count;
    const auto edge = [&](long long i) { return i * q + i * r / shard.count; };
    return {edge(shard.index - 1) + 1, edge(shard.index)};
}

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

PieceInfo ReadPiece(const std::string& path) {
    std::string text;
    for (const std::string& line : readAllLines(path)) text += line + "\n";
    PieceInfo p;
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        p.schema = j.at("schema").get<int>();
        p.kind = j.at("kind").get<std::string>();
        if (p.kind != "batch") return p;  // another program's piece: the caller hands it on
        p.format = j.at("format").get<std::string>();
        p.table = j.at("table").get<std::string>();
        p.shard.index = j.at("shard").get<long long>();
        p.shard.count = j.at("shards").get<long long>();
        p.runs = j.at("runs").get<long long>();
        p.range.first = j.at("first_run").get<long long>();
        p.range.last = j.at("last_run").get<long long>();
        p.fingerprint = j.at("fingerprint").get<std::string>();
        p.bytes = j.at("bytes").get<unsigned long long>();
        p.checksum = j.at("checksum").get<std::string>();
        p.data = j.at("data").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        throw FatalError(path + ": not a piece sidecar of tav batch (" + e.what() + ")");
    }
    if (p.schema != 1)
        throw FatalError(path + ": piece schema " + std::to_string(p.schema) +
                         " is not the schema 1 this tav reads");
    if (p.runs < 0 || p.shard.count < 1 || p.shard.count > kMaxShards || p.shard.index < 1 ||
        p.shard.index > p.shard.count)
        throw FatalError(path + ": shard " + std::to_string(p.shard.index) + " of " +
                         std::to_string(p.shard.count) + " is not a shard");
    return p;
}

}  // namespace tav::cli
