// A file made under a work name beside the file it becomes, and renamed to that name once
// complete, so that no half-written file ever carries the file's own name. The work name is
// NAME.tmp-XXXXXX, made with O_EXCL (never a name already there). While a work file exists, every
// signal whose default action ends the process (hang-up, interrupt, quit, broken pipe, alarm,
// terminate, the two user signals) removes it before the process ends as the signal would end it;
// a signal the program ignores or handles otherwise is left as it is.
#pragma once

#include <sys/types.h>

#include <string>

namespace tav::batch {

struct SignalSlot;

// Holds a file's name for removal by the signals that end the process, until forgotten (at the
// latest when destroyed). A folder is removed with the files in it (a work folder of files). For
// work files that are made under a name of their own; the caller blocks the signals
// (BlockEndingSignals) while it makes the file and arms its name, so that no moment leaves the file
// behind.
class RemovedOnSignal {
  public:
    RemovedOnSignal() = default;
    explicit RemovedOnSignal(const std::string& path);
    ~RemovedOnSignal() { Forget(); }
    RemovedOnSignal(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;
    // The file is the program's own again (renamed into place, or removed).
    void Forget();

  private:
    SignalSlot* slot_ = nullptr;
};

// While it lives, the signals that end the process wait on this thread.
class BlockEndingSignals {
  public:
    BlockEndingSignals();
    ~BlockEndingSignals();
    BlockEndingSignals(const BlockEndingSignals&) = delete;
    BlockEndingSignals& operator=(const BlockEndingSignals&) = delete;

  private:
    sigset_t old_;
};

class WorkFile {
  public:
    // Makes the empty work file beside `path`; FatalError naming `path` when it cannot be made.
    explicit WorkFile(const std::string& path);
    ~WorkFile();  // a work file never committed is removed
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    // The work file's name, for a library that writes a file by its name.
    const std::string& WorkPath() const { return workPath_; }
    // The open descriptor of the work file, taken over by the caller (closed here otherwise).
    int TakeDescriptor();
    // Gives the work file the permissions of the file it replaces (or those of a new file under
    // the umask) and renames it to its name. FatalError when that fails (the work file is
    // removed).
    void Commit();
    // Removes the work file now.
    void Discard();

  private:
    std::string path_, workPath_;
    int fd_ = -1;
    RemovedOnSignal removal_;
    mode_t mode_ = 0;
    bool done_ = false;
};

}  // namespace tav::batch
