// The plant file: identification lines, relationship blocks and key values.
#pragma once

#include <array>
#include <exception>
#include <string>
#include <vector>

namespace tav {

// The relationship table has room for this many blocks; further blocks are read and ignored.
inline constexpr int kMaxRelationshipBlocks = 25;

// A plant file as read, kept for as many runs as use it.
struct ParsedPlant {
    std::string path;
    // The identification lines the report may show (lines 2 up to "***" that are not blank in
    // columns 1 to 12); a continuation line begins with three blanks and is shown in every mode.
    struct IdLine {
        std::string text;
        bool continuation = false;
    };
    std::vector<IdLine> identification;
    // Rows 1 to 30 of blocks 1, 2, ... (at most kMaxRelationshipBlocks): blocks[f - 1][r - 1] is
    // T(f, r).
    std::vector<std::array<float, 30>> blocks;
    // The line of relationship 4's parameters (NLD is its first), 0 without that block.
    long nldLine = 0;
    // What a file cut short leaves: the number of lines, whether the last one has no line end,
    // and the last data line of the last block when it holds no value at all.
    long lineCount = 0;
    bool endsInMidLine = false;
    long emptyLastDataLine = 0;
    // The failure of the read, if any: the blocks before it are still put into T, as TAV reads
    // them one by one, and the failure is raised then.
    std::exception_ptr error;
};

// Reads the plant file at `path`; never throws (a failure is kept in `error`). A missing file, an
// empty file, one without a "***" line or with a truncated last block is a FatalError naming the
// file and the line.
ParsedPlant ParsePlantFile(const std::string& path);

}  // namespace tav
