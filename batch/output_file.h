// Where a command writes its data (`-o FILE`): standard output, or a file that is written as a
// WorkFile beside it and renamed into place when complete, so no half-written file ever carries
// the file's own name. An existing FIFO or device is written to directly, never replaced by a
// file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/work_file.h"

namespace tav::batch {

class OutputFile {
  public:
    // Standard output when `path` is empty or "-"; an existing FIFO, device or socket is opened
    // for writing; otherwise a new work file beside `path`. FatalError when the work file cannot
    // be made or `path` is a read-only file. `hashed`: keep the checksum of the bytes.
    explicit OutputFile(const std::string& path, bool hashed = false);
    ~OutputFile();  // an output never committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(std::string_view bytes);
    // Flushes and, for a file, renames the work file to its name. FatalError when that fails.
    void Commit();

    // Bytes written so far, and their FNV-1a 64 hash (when hashed).
    unsigned long long Size() const { return size_; }
    unsigned long long Checksum() const { return hash_; }

  private:
    std::string path_;
    std::unique_ptr<WorkFile> work_;
    std::FILE* file_ = nullptr;
    bool toStdout_ = false;
    bool direct_ = false;  // written in place: an existing file that is not a regular file
    bool committed_ = false;
    bool hashed_ = false;
    unsigned long long size_ = 0;
    unsigned long long hash_;
};

// FatalError when `output` names an existing file among `inputs` (the same file by device and
// inode, whatever the spelling), so a run never overwrites what it reads.
void RefuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace tav::batch
