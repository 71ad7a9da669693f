// The report file of one run. The report is written to a work file beside its final name
// ("TAV.OUT.NEW") and only renamed into place once the run has ended, so that a run that stops
// half-way never leaves a report that looks complete. A work file that is neither kept nor
// discarded is removed when the object goes.
//
// A report that only feeds the printer or the batch output file, and is never kept under its
// name, is written to memory instead: no user can see it, and the run's copy is cut from it.
#pragma once

#include <memory>
#include <string>

#include "common/file_lock.h"
#include "common/files.h"
#include "common/text_out.h"

namespace tav {

class ReportFile {
  public:
    // Opens the work file of `path` for writing, as a new file.
    explicit ReportFile(std::string path);
    // Writes the report into `memory` (emptied first); no file is made. With `removeLeftover` a
    // work file that an earlier program left at `path`'s work name is removed, as opening the
    // work file would have done.
    ReportFile(std::string path, StringOut& memory, bool removeLeftover);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    TextOut& Out() { return memory_ ? static_cast<TextOut&>(*memory_) : *out_; }
    void Close();
    bool InMemory() const { return memory_ != nullptr; }
    // The report written so far, when it is kept in memory.
    const std::string& Text() const { return memory_->Text(); }
    // The file that holds the report written so far (closed first); in memory, the name the
    // report is read back under.
    const std::string& WorkPath() const { return work_; }
    const std::string& Path() const { return path_; }
    // Renames the finished report to its name, replacing an earlier file of that name (a report
    // in memory has no file to keep: FatalError).
    void Keep();
    // Removes the work file (in memory: drops nothing, there is no file).
    void Discard();

  private:
    // Held from the start of the run to its end: the work file's name is this run's alone.
    FileLock lock_;
    std::string path_;
    std::string work_;
    std::unique_ptr<FileOut> out_;
    StringOut* memory_ = nullptr;
    bool settled_ = false;
};

// Appends to `path` all at once: what `write` adds is made in memory first and then added to the
// end of the file in one step; if that step fails, the file is cut back to its earlier length. A
// failure on the way leaves the file as it was, and the cost does not grow with the file.
template <typename Write>
void AppendAtomically(const std::string& path, Write&& write);

// Adds `text` to the end of the file `path` (created when missing); on a failure the file is cut
// back to the length it had and FatalError is thrown.
// Done under the FileLock; a read-only file or one that is not a regular file is refused.
void AppendWhole(const std::string& path, const std::string& text);

// Flushes a file that AppendWhole has added to (once, at the end of a batch: each run's append is
// not flushed on its own, which would cost more than the batch).
void FlushToDisk(const std::string& path);

template <typename Write>
void AppendAtomically(const std::string& path, Write&& write) {
    StringOut added("\r\n");
    write(static_cast<TextOut&>(added));
    AppendWhole(path, added.Text());
}

}  // namespace tav
