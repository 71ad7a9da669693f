/*
 * Turns piece arguments into one joined output in three stages: resolve each argument to a sidecar
 * and a data file, check from the sidecars and then from the bytes that the pieces make one whole
 * batch, and copy them out by shard number. Problems throw FatalError, and the output is opened
 * last, so a bad set of pieces is refused before anything is written, standard output included.
 * The data files are read in blocks, once to check and again to copy, so their size does not drive
 * memory use.
 */
#include "tav/cli/merge.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "batch/fingerprint.h"
#include "batch/output_file.h"
#include "common/errors.h"
#include "tav/cli/piece.h"
#include "tav/cli/record.h"
#include "tav/cli/subcommand.h"
#include "tav/render/csv/result_csv.h"

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

// The length test comes first: the subtraction is unsigned and would wrap when `s` is shorter than
// `tail`.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A piece as the arguments name it: its sidecar, and its data file when the argument named that
// (else the sidecar's "data" in the sidecar's folder).
struct PiecePaths {
    std::string sidecar;
    std::string data;
};

// The pieces the arguments name: every *.piece.json of a folder (by name), a sidecar itself, or a
// data file with the sidecar beside it.
std::vector<PiecePaths> SidecarsOf(const std::vector<std::string>& paths) {
    std::vector<PiecePaths> sidecars;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(path, ec)) {
                const std::string name = entry.path().string();
                if (EndsWith(name, kPieceSuffix)) found.push_back(name);
            }
            // A folder that cannot be opened also leaves `found` empty, so the error is tested
            // first to report the real cause.
            if (ec) throw FatalError(path + ": cannot list the folder: " + ec.message());
            if (found.empty()) throw FatalError(path + ": no piece sidecar (*.piece.json) here");
            // Folder order is unspecified; sorting keeps the piece that the others are compared
            // with, and so the error text, the same from run to run.
            std::sort(found.begin(), found.end());
            for (const std::string& f : found) sidecars.push_back({f, ""});
        } else if (EndsWith(path, kPieceSuffix)) {
            sidecars.push_back({path, ""});
        } else {
            // A path that is not there at all is named as such, not as a piece without sidecar.
            if (!fs::exists(fs::symlink_status(path, ec)))
                throw FatalError(path + ": no such file or directory");
            const std::string sidecar = path + kPieceSuffix;
            if (!fs::exists(sidecar, ec))
                throw FatalError(path + ": no sidecar " + sidecar +
                                 " (the piece is incomplete, or not a piece of tav batch)");
            // The path the user gave is kept, so a data file renamed together with its sidecar is
            // used whatever name the sidecar records.
            sidecars.push_back({sidecar, path});
        }
    }
    return sidecars;
}

std::string DataPathOf(const PiecePaths& paths, const PieceInfo& piece) {
    if (!paths.data.empty()) return paths.data;
    // The recorded name is relative to the sidecar, not to the working directory:
    // "out/a.piece.json" with data "a" gives "out/a".
    return (fs::path(paths.sidecar).parent_path() / piece.data).string();
}

// Calls `use` with the bytes of the file, a block at a time.
template <typename Use>
void ReadBlocks(const std::string& path, const Use& use) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FatalError(path + ": cannot open the piece's data file");
    std::string block(1 << 20, '\0');
    while (in) {
        // The last read usually comes up short and sets the fail bit, yet gcount still tells how
        // many bytes arrived. A file of 1.5 MiB gives blocks of 1048576 and 524288 bytes; an empty
        // one never calls `use`.
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (n > 0) use(std::string_view(block.data(), n));
    }
}

std::string ShardName(const PieceInfo& p) {
    return "shard " + std::to_string(p.shard.index) + " of " + std::to_string(p.shard.count);
}

}  // namespace

int RunMerge(int argc, char** argv) {
    CLI::App app(
        "Joins the pieces of a sharded tav batch (each FILE with its FILE.piece.json), in shard\n"
        "order whatever order they are given in, into exactly what the whole batch writes: to\n"
        "standard output, or -o FILE. A missing, duplicated or incomplete shard, or a piece of\n"
        "another batch, is an error that names it. Pieces of tav map are merged by tav-map.\n",
        "tav merge");
    std::vector<std::string> paths;
    std::string output;
    bool quiet = false;
    app.add_option("PIECES", paths, "a folder of pieces, or pieces (data files or sidecars)")
        ->required();
    app.add_option("-o,--output", output, "write to FILE (under a work name, then renamed)")
        ->check(NamesAFile())
        ->type_name("FILE");
    app.add_flag("--quiet", quiet, "no progress line (merge prints none)");
    std::string format;
    app.add_option("--format", format, "for pieces of tav map: tif, or netcdf (PLANT.nc as well)")
        ->check(CLI::IsMember({"tif", "netcdf"}));

    return RunSubcommand(app, argc, argv, [&]() -> int {
        const std::vector<PiecePaths> named = SidecarsOf(paths);
        std::vector<std::pair<std::string, PieceInfo>> pieces;
        std::vector<std::string> data;
        std::string mapPiece;  // the first piece of tav map, if any
        for (const PiecePaths& n : named) {
            PieceInfo p = ReadPiece(n.sidecar);
            // Map pieces are only noted, since tav-map gets the arguments as they are; the loop
            // goes on so that a batch piece after them is still noticed.
            if (p.kind == "map") {
                if (mapPiece.empty()) mapPiece = n.sidecar;
                continue;
            }
            if (p.kind != "batch")
                throw FatalError(n.sidecar + ": a piece of kind \"" + p.kind +
                                 "\", not of tav batch");
            // Both vectors grow together, so data[i] belongs to pieces[i]. The path is worked out
            // before `p` is moved from.
            data.push_back(DataPathOf(n, p));
            pieces.emplace_back(n.sidecar, std::move(p));
        }
        // Pieces of a map and of a batch together cannot make one output: neither is passed over.
        if (!mapPiece.empty() && !pieces.empty())
            throw FatalError(pieces.front().first +
                             ": a piece of tav batch among pieces of tav map (" + mapPiece +
                             "); merge them apart");
        // argv[0] is "merge" here, so unlike the "map" case of RunCommandLine nothing is dropped:
        // tav-map gets "merge" and the user's arguments, --format among them.
        if (!mapPiece.empty()) return ExecTavMap(argc, argv);
        if (!format.empty())
            throw FatalError("--format is for the pieces of tav map, not of tav batch");
        std::vector<std::string> inputs = data;
        for (const auto& piece : pieces) inputs.push_back(piece.first);
        batch::RefuseOutputOverInput(output, inputs);

        // One batch: the same fingerprint, run count, shard count and format throughout.
        const auto& [firstPath, first] = pieces.front();
        // `pieces` is not empty here: PIECES is required, SidecarsOf yields a sidecar for each
        // path or throws, and map pieces have already returned. The first piece goes through the
        // loop too, for the range test.
        for (const auto& [path, p] : pieces) {
            if (p.fingerprint != first.fingerprint || p.runs != first.runs ||
                p.shard.count != first.shard.count || p.format != first.format ||
                p.table != first.table)
                throw FatalError(path + ": a piece of another batch (fingerprint " + p.fingerprint +
                                 ", " + std::to_string(p.shard.count) + " shards of " +
                                 std::to_string(p.runs) + " runs; " + firstPath +
                                 " has fingerprint " + first.fingerprint + ", " +
                                 std::to_string(first.shard.count) + " shards of " +
                                 std::to_string(first.runs) + " runs)");
            // The recorded range must match the one computed from the shard number, so that the
            // number alone can decide where the piece goes.
            const RunRange range = SliceOf(p.shard, p.runs);
            if (p.range.first != range.first || p.range.last != range.last)
                throw FatalError(path + ": " + ShardName(p) + " holds runs " +
                                 std::to_string(p.range.first) + " to " +
                                 std::to_string(p.range.last) + ", not its slice " +
                                 std::to_string(range.first) + " to " + std::to_string(range.last));
        }
        // The ordered map sets the output order: pieces given as shards 3, 1, 2 become {1: 1, 2:
        // 2, 3: 0}, so data[1], data[2] and data[0] are written in turn.
        std::map<long long, std::size_t> byShard;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto [it, fresh] = byShard.emplace(pieces[i].second.shard.index, i);
            if (!fresh)
                throw FatalError(pieces[i].first + ": " + ShardName(pieces[i].second) +
                                 " again (also " + pieces[it->second].first + ")");
        }
        // Every missing shard is named, so that all of them can be run again at once.
        std::vector<long long> missing;
        // With 4 shards and only shard 2 given, `missing` holds 1, 3, 4 and the message reads
        // "shards 1, 3, 4 of 4 are missing".
        for (long long s = 1; s <= first.shard.count; ++s)
            if (byShard.count(s) == 0) missing.push_back(s);
        if (!missing.empty()) {
            std::string list;
            for (const long long s : missing)
                list += (list.empty() ? "" : ", ") + std::to_string(s);
            throw FatalError((missing.size() == 1 ? "shard " : "shards ") + list + " of " +
                             std::to_string(first.shard.count) +
                             (missing.size() == 1 ? " is" : " are") + " missing (" +
                             std::to_string(pieces.size()) + " of the pieces of batch " +
                             first.fingerprint + " found)");
        }

        // Every data file whole: its size and checksum as its sidecar recorded them.
        // The pieces of a batch share their line ends (--crlf is part of the fingerprint): the
        // header is the one the first piece starts with, of the two a batch can write.
        // A record's pieces have headers of their own (PieceCsvHeader).
        std::string csvHeader = PieceCsvHeader(first.table, false);
        if (first.format == "csv" && !data.empty()) {
            const std::string crlfHeader = PieceCsvHeader(first.table, true);
            std::string head;
            // The lowest shard decides for all. If it begins with neither header, csvHeader stays
            // the one without CRLF and the checks below refuse the piece.
            ReadBlocks(data[byShard.begin()->second], [&](std::string_view bytes) {
                if (head.size() < crlfHeader.size())
                    head += bytes.substr(0, crlfHeader.size() - head.size());
            });
            if (head == crlfHeader) csvHeader = crlfHeader;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const PieceInfo& p = pieces[i].second;
            unsigned long long size = 0;
            std::uint64_t hash = batch::kFnvOffset;
            std::string head;
            ReadBlocks(data[i], [&](std::string_view bytes) {
                size += bytes.size();
                // Each block's hash seeds the next, so the result is that of the whole file
                // however it is cut into blocks.
                hash = batch::Fnv1a(bytes, hash);
                if (head.size() < csvHeader.size())
                    head += bytes.substr(0, csvHeader.size() - head.size());
            });
            // Size and checksum come before the header test, so a truncated CSV is reported as
            // incomplete rather than as lacking its header.
            if (size != p.bytes || batch::HexText(hash) != p.checksum)
                throw FatalError(data[i] + ": " + ShardName(p) + " is incomplete or changed (" +
                                 std::to_string(size) + " bytes, its sidecar records " +
                                 std::to_string(p.bytes) + " bytes, checksum " + p.checksum + ")");
            if (p.format == "csv" && head != csvHeader)
                throw FatalError(data[i] + ": " + ShardName(p) +
                                 " does not start with the CSV header");
        }

        batch::OutputFile out(output);
        bool firstPiece = true;
        for (const auto& [shard, i] : byShard) {
            const PieceInfo& p = pieces[i].second;
            // The joined CSV keeps only the first piece's header. With a 40-byte header, the first
            // block of a later piece loses 40 bytes, `skip` falls to 0 and further blocks pass
            // whole; a piece holding just the header adds nothing. Other formats are copied from
            // their first byte.
            std::size_t skip = p.format == "csv" && !firstPiece ? csvHeader.size() : 0;
            ReadBlocks(data[i], [&](std::string_view bytes) {
                const std::size_t cut = std::min(skip, bytes.size());
                skip -= cut;
                out.Write(bytes.substr(cut));
            });
            firstPiece = false;
        }
        // Reached only when each piece has been copied; an exception on the way leaves the output
        // uncommitted.
        out.Commit();
        return kExitOk;
    });
}

}  // namespace tav::cli
