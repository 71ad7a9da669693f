/*
 * Describes the pieces of a sharded map in JSON sidecars and merges them into one set of map
 * files. SidecarText and ReadSidecar are the two halves of one format, and the reader checks every
 * field's type and range before the merge relies on it. MergeMaps first proves that the pieces
 * belong together, cover the rows without gaps and match their checksums, and only then copies
 * cells. Pieces of a climate record go through a record sink; the others are copied tile by tile
 * into a work raster from which the final files are made. Faults found on the way are thrown as
 * FatalError, and the output set is committed at the end.
 */
#include "tav/map/pieces.h"

#include <gdal_priv.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "batch/fingerprint.h"
#include "batch/names.h"
#include "batch/progress.h"
#include "batch/thread_pool.h"
#include "common/errors.h"
#include "tav/map/cell_bands.h"
#include "tav/map/legend.h"
#include "tav/map/map_files.h"
#include "tav/map/output_set.h"
#include "tav/map/outputs.h"
#include "tav/map/provenance.h"
#include "tav/map/record_map.h"
#include "tav/map/task_group.h"

namespace tav::map {

namespace fs = std::filesystem;
using nlohmann::json;

std::string PieceFileName(const std::string& plant, int shard, int shards) {
    return plant + ".map-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".tif";
}

namespace {

json WarningsJson(const MapWarnings& w) {
    json cells = json::array();
    for (long long n : w.cells) cells.push_back(n);
    json classes = json::object();
    // JSON object keys are strings, so a numeric soil class is written as text; WarningsFrom
    // parses it back.
    for (const auto& [k, n] : w.unknownClasses) classes[std::to_string(k)] = n;
    json stopped = json::object();
    for (const auto& [k, n] : w.stoppedBySoil) stopped[k] = n;
    return {{"cells", cells}, {"unknown_classes", classes}, {"stopped_by_soil", stopped}};
}

// A count of cells: a JSON integer, not negative, within long long.
long long CellCountOf(const json& v, const std::string& what) {
    // The unsigned case must come first: the library's is_number_integer is true for unsigned
    // values too, and one above LLONG_MAX would turn negative when read as long long.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
            throw std::out_of_range(what + " is beyond the counts a map can hold");
        return static_cast<long long>(v.get<unsigned long long>());
    }
    if (v.is_number_integer()) {
        if (v.get<long long>() < 0) throw std::out_of_range(what + " is negative");
        return v.get<long long>();
    }
    throw std::out_of_range(what + " is not a whole number");
}

MapWarnings WarningsFrom(const json& j) {
    MapWarnings w;
    const json& cells = j.at("cells");
    // The size is compared with the fixed number of counters before the loop indexes both arrays.
    if (!cells.is_array() || cells.size() != w.cells.size())
        throw std::runtime_error("the warning \"cells\" are not an array of " +
                                 std::to_string(w.cells.size()) + " counts");
    for (std::size_t i = 0; i < w.cells.size(); ++i)
        w.cells[i] = CellCountOf(cells[i], "a warning count");
    for (const auto& [k, n] : j.at("unknown_classes").items()) {
        std::size_t used = 0;
        const long long cls = std::stoll(k, &used);
        // std::stoll stops at the first character it cannot use: "12x" gives 12 with 2 of 3
        // characters used, and is refused here. Text without a leading number makes stoll throw,
        // which ReadSidecar reports as an unreadable piece.
        if (used != k.size())
            throw std::runtime_error("the soil class \"" + k + "\" is not a whole number");
        w.unknownClasses[cls] = CellCountOf(n, "the count of soil class " + k);
    }
    for (const auto& [k, n] : j.at("stopped_by_soil").items())
        w.stoppedBySoil[k] = CellCountOf(n, "the count of a soil that stops the run");
    return w;
}

// Adds the counts of `piece` to `total`; FatalError when a sum overflows.
void AddWarnings(MapWarnings& total, const MapWarnings& piece, const std::string& path) {
    auto add = [&](long long& sum, long long n) {
        // The builtin returns true when the sum does not fit, so an overflow ends the merge
        // instead of giving a wrapped count.
        if (__builtin_add_overflow(sum, n, &sum))
            throw FatalError(path + ": the warning counts of the pieces overflow");
    };
    for (std::size_t i = 0; i < total.cells.size(); ++i) add(total.cells[i], piece.cells[i]);
    // Indexing the total creates a class it has not met yet with count 0, so pieces may list
    // different classes.
    for (const auto& [k, n] : piece.unknownClasses) add(total.unknownClasses[k], n);
    for (const auto& [k, n] : piece.stoppedBySoil) add(total.stoppedBySoil[k], n);
}

}  // namespace

// An empty file name or checksum becomes null and ReadSidecar turns null back into an empty
// string. The "years" member is written only for a map over a climate record, and its presence is
// what tells the reader so.
std::string SidecarText(const PieceInfo& p) {
    json j;
    j["schema"] = kPieceSchema;
    j["kind"] = "map";
    j["shard"] = p.shard;
    j["shards"] = p.shards;
    j["file"] = p.file.empty() ? json(nullptr) : json(p.file);
    j["plant"] = p.plant;
    j["width"] = p.grid.width;
    j["height"] = p.grid.height;
    j["first_row"] = p.firstRow;
    j["last_row"] = p.lastRow;
    j["geotransform"] = p.grid.hasGeotransform ? json(p.grid.geotransform) : json(nullptr);
    j["crs"] = p.grid.crsWkt;
    j["fingerprint"] = p.fingerprint;
    j["sha256"] = p.sha256.empty() ? json(nullptr) : json(p.sha256);
    // The record is embedded as an object, not as a string, so it must be valid JSON or the parse
    // throws. ReadSidecar dumps it again in compact form with sorted keys.
    j["provenance"] = json::parse(p.provenance);
    j["warnings"] = WarningsJson(p.warnings);
    if (p.firstYear > 0) {
        j["years"] = {p.firstYear, p.lastYear};
        j["per_year"] = p.perYear;
    }
    return j.dump(2) + "\n";
}

void WriteSidecar(const std::string& path, const PieceInfo& piece) {
    WriteTextFile(path, SidecarText(piece));
}

namespace {

// A member that must be a JSON integer within int: a fraction or a number beyond int is refused
// here rather than cast (a double outside int has no int value).
int WholeInt(const json& j, const char* key) {
    const json& v = j.at(key);
    // Unsigned values are compared as unsigned, so one beyond long long cannot slip through as a
    // negative number. A fraction such as 2.0 is stored as a double and fails both branches.
    const bool fits = v.is_number_unsigned()
                          ? v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                          : v.is_number_integer() && v.get<long long>() >= INT_MIN &&
                                v.get<long long>() <= INT_MAX;
    if (!fits) throw std::out_of_range(std::string(key) + " is not a whole number that fits");
    return static_cast<int>(v.get<long long>());
}

}  // namespace

// Missing members, wrong types and failed conversions throw inside the try block and leave as one
// FatalError naming the path. The relations between fields are checked after it, once all of them
// are read.
PieceInfo ReadSidecar(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FatalError(path + ": cannot open the piece");
    std::ostringstream text;
    text << in.rdbuf();
    PieceInfo p;
    try {
        const json j = json::parse(text.str());
        // Kind and schema are tested before the other members, so a file of another sort or format
        // gets its own message rather than a complaint about a missing field.
        if (j.at("kind").get<std::string>() != "map")
            throw FatalError(path + ": not a piece of a map (kind \"" +
                             j.at("kind").get<std::string>() + "\")");
        if (!j.at("schema").is_number_integer() || j.at("schema").get<long long>() != kPieceSchema)
            throw FatalError(path + ": a piece of schema " + j.at("schema").dump() + ", not " +
                             std::to_string(kPieceSchema) +
                             " (made by another version of the suite: make the pieces again)");
        p.shard = WholeInt(j, "shard");
        p.shards = WholeInt(j, "shards");
        p.file = j.at("file").is_null() ? std::string() : j.at("file").get<std::string>();
        p.plant = j.at("plant").get<std::string>();
        p.grid.width = WholeInt(j, "width");
        p.grid.height = WholeInt(j, "height");
        p.firstRow = WholeInt(j, "first_row");
        p.lastRow = WholeInt(j, "last_row");
        if (!j.at("geotransform").is_null()) {
            p.grid.hasGeotransform = true;
            p.grid.geotransform = j.at("geotransform").get<std::array<double, 6>>();
        }
        p.grid.crsWkt = j.at("crs").get<std::string>();
        p.fingerprint = j.at("fingerprint").get<std::string>();
        p.sha256 = j.at("sha256").is_null() ? std::string() : j.at("sha256").get<std::string>();
        if (!j.at("provenance").is_object()) throw std::runtime_error("no provenance record");
        // The merge compares this text with the provenance stored in the piece raster, so the
        // raster must carry the form that dump() gives: compact, with keys sorted.
        p.provenance = j.at("provenance").dump();
        p.warnings = WarningsFrom(j.at("warnings"));
        if (j.contains("years")) {
            const json& y = j.at("years");
            // Both years must lie in 1 to 9999 and be in order. The difference is one less than
            // the number of years, so exactly kMaxRecordYears years still pass.
            if (!y.is_array() || y.size() != 2 || !y[0].is_number_integer() ||
                !y[1].is_number_integer() || y[0].get<long long>() < 1 ||
                y[1].get<long long>() > 9999 || y[0].get<long long>() > y[1].get<long long>() ||
                y[1].get<long long>() - y[0].get<long long>() >= kMaxRecordYears)
                throw std::runtime_error("\"years\" is not [FIRST, LAST]");
            p.firstYear = static_cast<int>(y[0].get<long long>());
            p.lastYear = static_cast<int>(y[1].get<long long>());
            p.perYear = j.at("per_year").get<bool>();
        }
    } catch (const FatalError&) {
        // These errors already name the path and the fault, so they pass on without being wrapped
        // by the handler below.
        throw;
    } catch (const std::exception& e) {
        throw FatalError(path + ": not a readable piece (" + e.what() + ")");
    }
    // A shard without rows has its last row just before its first, such as 513 and 512, and then
    // both file and checksum must be empty. Otherwise both must be present. The file must be a
    // plain name because the merge joins it to the sidecar's folder, and the checksum must be 64
    // lowercase hex digits because it is compared as text.
    if (p.shards < 1 || p.shard < 1 || p.shard > p.shards || p.grid.width < 1 ||
        p.grid.height < 1 || p.firstRow < 1 || p.lastRow < p.firstRow - 1 ||
        p.lastRow > p.grid.height || (p.file.empty() != (p.lastRow < p.firstRow)) ||
        (!p.file.empty() && !batch::IsPlainName(p.file)) || !batch::IsPlainName(p.plant) ||
        p.file.empty() != p.sha256.empty() ||
        (!p.sha256.empty() &&
         (p.sha256.size() != 64 ||
          p.sha256.find_first_not_of("0123456789abcdef") != std::string::npos)))
        throw FatalError(path + ": the piece's fields do not hold together");
    return p;
}

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test comes first, since the subtraction would wrap around for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The sidecars named by the arguments: a folder's map pieces, or a piece raster's sidecar.
std::vector<std::string> SidecarsOf(const std::vector<std::string>& paths) {
    std::vector<std::string> found;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<std::string> here;
            for (const auto& e : fs::directory_iterator(p, ec)) {
                const std::string name = e.path().filename().string();
                // Names starting with a dot are skipped along with files that lack the sidecar
                // suffix.
                if (name.empty() || name[0] == '.' || !EndsWith(name, kSidecarSuffix)) continue;
                std::ifstream in(e.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                // With exceptions switched off, text that is not JSON gives a discarded value,
                // which is not an object, so such a file is passed over like a sidecar of another
                // kind.
                json j = json::parse(text.str(), nullptr, false);
                if (j.is_object() && j.value("kind", "") == "map")
                    here.push_back(e.path().string());
            }
            if (here.empty()) throw FatalError(p + ": no map pieces in this folder");
            // Directory order is unspecified; sorting makes the first piece, which the others are
            // compared with, the same on each run.
            std::sort(here.begin(), here.end());
            found.insert(found.end(), here.begin(), here.end());
        } else if (EndsWith(p, kSidecarSuffix)) {
            found.push_back(p);
        } else {
            found.push_back(p + kSidecarSuffix);
        }
    }
    return found;
}

}  // namespace

// The checks run from cheap to costly: sidecars, shard numbers, rows, then checksums and rasters.
// The result is 1 when the summed warnings count as failed, even though the files have been
// written and committed by then.
int MergeMaps(const std::vector<std::string>& paths, const std::optional<std::string>& outDir,
              bool quiet, bool netcdf) {
    InitGdal();
    const std::vector<std::string> sidecars = SidecarsOf(paths);
    if (sidecars.empty()) throw FatalError("no pieces to merge");
    std::vector<PieceInfo> pieces;
    std::vector<std::string> folders;
    for (const std::string& s : sidecars) {
        pieces.push_back(ReadSidecar(s));
        folders.push_back(fs::path(s).parent_path().string());
    }
    const PieceInfo& first = pieces.front();
    const int n = first.shards;
    // Maps a shard number from 1 to n to its position in `pieces`, with -1 for a shard not met
    // yet; slot 0 stays unused. ReadSidecar keeps shard within 1 to shards, and the loop compares
    // shards with n before indexing.
    std::vector<int> byShard(n + 1, -1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PieceInfo& p = pieces[i];
        if (p.fingerprint != first.fingerprint || p.shards != n)
            throw FatalError(sidecars[i] + ": this piece belongs to another map than " +
                             sidecars[0]);
        if (p.provenance != first.provenance)
            throw FatalError(sidecars[i] + ": this piece's provenance differs from that of " +
                             sidecars[0] + " (other inputs, options or version of the suite)");
        if (byShard[p.shard] >= 0)
            throw FatalError(sidecars[i] + ": shard " + std::to_string(p.shard) +
                             " is given twice (also " + sidecars[byShard[p.shard]] + ")");
        byShard[p.shard] = static_cast<int>(i);
    }
    std::string missing;
    for (int s = 1; s <= n; ++s)
        if (byShard[s] < 0) missing += (missing.empty() ? "" : ", ") + std::to_string(s);
    if (!missing.empty())
        throw FatalError("the pieces of shards " + missing + " of " + std::to_string(n) +
                         " are missing");
    // Rows count from 1. Pieces of rows 1 to 256 and 257 to 400 move nextRow from 1 to 257 to 401,
    // which must equal the height plus 1. A shard without rows leaves nextRow where it was.
    int nextRow = 1;
    for (int s = 1; s <= n; ++s) {
        const PieceInfo& p = pieces[byShard[s]];
        if (p.firstRow != nextRow)
            throw FatalError(sidecars[byShard[s]] + ": its rows do not follow the shard before");
        nextRow = p.lastRow + 1;
    }
    if (nextRow != first.grid.height + 1) throw FatalError("the pieces do not cover every row");

    // A sidecar named without a folder has an empty parent path, which stands for the current
    // folder.
    const std::string dir = outDir ? *outDir : (folders.front().empty() ? "." : folders.front());
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) throw FatalError(dir + ": cannot create the output folder");

    // The pieces' rasters, checked before anything is written.
    std::vector<DatasetPtr> rasters(n + 1);
    std::optional<MapMeta> meta;
    for (int s = 1; s <= n; ++s) {
        const int i = byShard[s];
        const PieceInfo& p = pieces[i];
        if (p.file.empty()) continue;
        const std::string path = (fs::path(folders[i]) / p.file).string();
        // The checksum is verified before GDAL opens the file, so altered or truncated data are
        // reported as such and not as a read error.
        if (Sha256OfFile(path) != p.sha256)
            throw FatalError(path + ": the piece's data do not match the checksum of its sidecar");
        rasters[s].reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (!rasters[s]) throw FatalError(path + ": cannot open the piece: " + LastGdalError());
        if (rasters[s]->GetRasterXSize() != p.grid.width ||
            rasters[s]->GetRasterYSize() != p.lastRow - p.firstRow + 1)
            throw FatalError(path + ": the piece's size does not match its sidecar");
        // A piece of a climate record has a band count that depends on its years and perYear, so
        // the expected number is worked out from the first sidecar.
        const MapMeta m = ReadMapMeta(
            *rasters[s], path,
            first.firstYear > 0 ? RecordPieceBands({first.firstYear, first.lastYear}, first.perYear)
                                : kBandCount);
        if (m.provenance != p.provenance)
            throw FatalError(path + ": the piece's provenance differs from its sidecar's");
        // The tags of the lowest shard that has rows serve for the merged map.
        if (!meta) meta = m;
    }
    if (!meta) throw FatalError("the pieces hold no rows");

    MapSetOptions setOptions;
    setOptions.netcdf = netcdf;
    const YearRange years{first.firstYear, first.lastYear};
    if (years.Any() && netcdf) throw FatalError("a map of a climate record has no NetCDF");
    const std::vector<std::string> setNames =
        years.Any() ? RecordSetNames(first.plant, years, first.perYear)
                    : MapSetNames(first.plant, setOptions);
    // The merge never writes over a piece it reads.
    for (const std::string& name : setNames)
        for (int s = 1; s <= n; ++s) {
            const PieceInfo& p = pieces[byShard[s]];
            if (p.file.empty()) continue;
            std::error_code same;
            const std::string out = (fs::path(dir) / name).string();
            // The test compares file identity, not spelling, so a link or another path to the same
            // file is caught. An output that does not exist yet counts as no clash.
            if (fs::equivalent(out, fs::path(folders[byShard[s]]) / p.file, same) && !same)
                throw FatalError(out + ": the output would replace the piece it reads");
        }
    OutputSet set(dir, first.plant, setNames);
    // The merged work raster lies in the set's folder under a dotted name that is not among the
    // set's names, so it has to be removed before the commit.
    const std::string tifPath = set.Path("." + first.plant + ".map.tif");
    MapWarnings warnings;
    ClassCounts counts{};
    for (int s = 1; s <= n; ++s)
        AddWarnings(warnings, pieces[byShard[s]].warnings, sidecars[byShard[s]]);
    // The record branch commits its own files and returns here, so the tile loop below handles
    // single maps with kBandCount bands.
    if (years.Any()) {
        const auto sink = RecordSetSink(set.Folder(), first.grid, *meta, years, first.perYear);
        MergeRecordPieces(rasters, pieces, byShard, *sink, quiet);
        set.Commit();
        std::fputs(WarningText(warnings).c_str(), stderr);
        return warnings.Failed() ? 1 : 0;
    }
    // The merged map's files are made on every core, as a map's are by default.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The pool is declared before its users, so it is destroyed after them.
    batch::ThreadPool pool(threads);
    const OpenTasks openTasks(pool);
    {
        MapRasterWriter writer(tifPath, first.grid, *meta, {true, threads});
        batch::Progress progress(static_cast<long long>(first.grid.width) * first.grid.height,
                                 !quiet, batch::Progress::CellsLine("merge"));
        long long done = 0;
        std::vector<float> values, bestOvlr;
        // Tile by tile, in the order a single run writes them: a row of tiles lies within one
        // piece, since the pieces hold whole blocks of 256 rows and a tile's height divides 256.
        const TileSize tile = TileSizeFor(first.grid.width, first.grid.height);
        // The shard moves only forward, as rows do. With rows 1 to 256 in shard 1, ty = 256 needs
        // row 257, and since 256 < 257 the loop steps on. A shard without rows ends before the
        // wanted row and is passed over too, so its null raster is not used.
        int shard = 1;
        for (int ty = 0; ty < first.grid.height; ty += tile.y) {
            while (pieces[byShard[shard]].lastRow < ty + 1) ++shard;
            const PieceInfo& p = pieces[byShard[shard]];
            GDALDataset& ds = *rasters[shard];
            const int rows = std::min(tile.y, first.grid.height - ty);
            // A row of tiles is read from a single raster, so a piece ending inside it cannot be
            // merged.
            if (ty + rows > p.lastRow)
                throw FatalError(p.file + ": the piece's rows do not end at a block");
            for (int tx = 0; tx < first.grid.width; tx += tile.x) {
                // Tiles at the right and bottom edges are cut to the grid, so the window may be
                // smaller than a tile.
                const Window w{tx, ty, std::min(tile.x, first.grid.width - tx), rows};
                const std::size_t cells = static_cast<std::size_t>(w.Cells());
                values.resize(cells * kBandCount);
                // Turns a row of the whole map into one of the piece: ty counts from 0 and
                // firstRow from 1, so ty = 320 in a piece starting at row 257 is its row 64.
                // Columns need no shift, because a piece spans the full width.
                if (ds.RasterIO(GF_Read, w.x0, ty - (p.firstRow - 1), w.width, w.height,
                                values.data(), w.width, w.height, GDT_Float32, kBandCount, nullptr,
                                0, 0, 0, nullptr) != CE_None)
                    throw FatalError(p.file + ": cannot read the piece: " + LastGdalError());
                writer.Write(w, values);
                // The values lie band after band, so band b takes the range from b * cells up to
                // (b + 1) * cells.
                bestOvlr.assign(values.begin() + kBandBestOvlr * cells,
                                values.begin() + (kBandBestOvlr + 1) * cells);
                CountClasses(bestOvlr, counts);
                done += w.Cells();
                progress.Update(done);
            }
        }
        progress.End();
        // Finish gives the raster its name tifPath, which WriteMapSet opens next; without it the
        // writer would remove its work file.
        writer.Finish();
    }
    setOptions.threads = threads;
    setOptions.pool = &pool;
    // The class counts gathered during the copy are handed over with the raster, along with the
    // pool that is already running.
    WriteMapSet(tifPath, set.Folder(), *meta, counts, setOptions);
    std::remove(tifPath.c_str());
    set.Commit();
    // The warnings are printed after the commit, so they concern files that are already in place.
    std::fputs(WarningText(warnings).c_str(), stderr);
    return warnings.Failed() ? 1 : 0;
}

}  // namespace tav::map
