// Where a map comes from: the suite's version and commit, every input file with its size and
// SHA-256, the manifest as read, and the options that change the map's numbers. Nothing that
// leaves them alone is in it (the output folder, --jobs, --quiet, the shard, the time), so a map's
// bytes are the same for every one of those.
#pragma once

#include <string>
#include <vector>

namespace tav::batch {
class ThreadPool;
}

namespace tav::map {

// The SHA-256 of a file's bytes, in hex; FatalError naming the file when it cannot be read.
std::string Sha256OfFile(const std::string& path);

// The commit the suite was built from ("unknown" outside a git checkout).
const char* SourceCommit();

struct ProvenanceInput {
    std::string role;     // "plant", "soil", "soil table", "soil grid", "manifest", or the item
    std::string path;     // as the run names it
    bool remote = false;  // read through GDAL's virtual file systems: no size or checksum
};

struct ProvenanceOptions {
    std::string plant, soil, soilGrid, soilTable, grid;
    int kind = 0, start = 1;
    bool hasWindow = false;
    int window[4] = {0, 0, 0, 0};
    int firstYear = 0, lastYear = 0;  // --years; 0: one year (no "years" in the record)
};

// The record as compact JSON text (one line). `manifestText` is the manifest's bytes. With a
// pool whose queue is open, its threads compute the checksums side by side.
std::string ProvenanceJson(const ProvenanceOptions& options, const std::string& manifestText,
                           const std::vector<ProvenanceInput>& inputs,
                           batch::ThreadPool* pool = nullptr);

// The command line that makes the map again (the options of a record), for a NetCDF history.
std::string HistoryOf(const std::string& provenance);
// The commit a record names.
std::string CommitOf(const std::string& provenance);

}  // namespace tav::map
