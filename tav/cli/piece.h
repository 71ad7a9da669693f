// Shards of a batch and the pieces they write: `--shard I/N` takes the I-th of N contiguous slices
// of the run list; its data file FILE is accompanied by the sidecar FILE.piece.json that
// `tav merge` reads (docs/results-formats.md describes it).
#pragma once

#include <cstdint>
#include <string>

#include "batch/shard.h"

namespace tav::cli {

using batch::kMaxShards;
using batch::ParseShard;
using batch::Shard;
using batch::SliceOf;
// Runs first..last of a batch, numbered from 1.
using RunRange = batch::Range;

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
