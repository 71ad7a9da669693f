// Shards of a batch and the pieces they write: `--shard I/N` takes the I-th of N contiguous slices
// of the run list; its data file FILE is accompanied by the sidecar FILE.piece.json that
// `tav merge` reads (docs/results-formats.md describes it).
#pragma once

#include <cstdint>
#include <string>

namespace tav::cli {

struct Shard {
    long long index = 1;  // I, from 1
    long long count = 1;  // N
};

inline constexpr long long kMaxShards = 1000000;

// "I/N" with 1 <= I <= N <= kMaxShards; UsageError otherwise.
Shard ParseShard(const std::string& text);

// Runs first..last (numbered from 1; last = first - 1 for an empty slice) of a batch of `runs`.
struct RunRange {
    long long first = 1, last = 0;
};
RunRange SliceOf(const Shard& shard, long long runs);

// The schema of sidecars, the same number as the JSON results': pieces of another schema were
// made by another version of tav and are never merged with these.
inline constexpr int kPieceSchema = 2;

// The sidecar of one piece.
struct PieceInfo {
    int schema = kPieceSchema;
    std::string kind = "batch";  // "batch", or "map" for the pieces of tav-map
    std::string format;          // "csv", "jsonl", "text"
    std::string table;           // "seasons", "calendar" (csv), else ""
    Shard shard;
    long long runs = 0;
    RunRange range;
    std::string fingerprint;  // 16 hex digits
    unsigned long long bytes = 0;
    std::string checksum;  // 16 hex digits, FNV-1a 64 of the data file
    std::string data;      // the data file's name, in the sidecar's folder
};

inline constexpr const char* kPieceSuffix = ".piece.json";

// The sidecar's text: one JSON object on one line, with a line end.
std::string PieceText(const PieceInfo& piece);
// Reads a sidecar; FatalError naming the file when it is not one.
PieceInfo ReadPiece(const std::string& path);

}  // namespace tav::cli
