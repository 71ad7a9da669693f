// The lock of the working directory, and the work files written under it.
//
// Programs of the suite may run at the same time in one working directory (two scripts, two
// terminals). Every read-modify-write of a file they share (a catalogue and the climate files it
// lists, the run list, PHASE.DAT, the printer file, a batch output file, TAV.OUT and REQUEST.TMP,
// the work files beside kept files) is done while holding one lock: flock(2) on the file TAV.LCK
// in the working directory. A second program that needs the lock waits until the first lets it
// go, and says once on standard error that it is waiting. The lock is never held while a program
// waits for an answer, so the wait lasts only as long as the other program's writing (or its
// batch). The lock file itself stays in place: removing it could let two programs lock two
// different files of that name.
#pragma once

#include <string>

namespace tav {

inline constexpr const char* kLockFileName = "TAV.LCK";

// Holds the lock for its lifetime. Locks taken again inside the same process (a batch that holds
// it for all its runs, and each run's own writes) share the one lock; it is let go when the
// outermost FileLock goes. The lock file is opened close-on-exec, so a chained program or a print
// command never inherits it. FatalError when the lock file cannot be opened or locked.
class FileLock {
  public:
    explicit FileLock(std::string lockPath = kLockFileName);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    std::string path_;
};

// True while this process holds the lock on `lockPath` (for checks and tests).
bool HoldsFileLock(const std::string& lockPath = kLockFileName);

// Creates the work file `work` afresh and returns its descriptor, open for writing (close-on-exec).
// A regular file or a symbolic link left at that name (by a program that was killed) is removed
// first, never followed; the new file is then created with O_CREAT | O_EXCL | O_NOFOLLOW, so a
// link or file planted in the meantime makes it fail instead of being written through. Anything
// else in the way (a directory) is an error. Call it while holding the FileLock, which keeps the
// name to this process until the work file is renamed or removed. Errors are FatalError naming
// `shownAs`, the file the user knows (the work file's final name), and the system's reason.
int CreateWorkFile(const std::string& work, const std::string& shownAs, unsigned mode = 0644);

}  // namespace tav
