// Reading text files line by line, and the file operations of the working directory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tav {

class TextOut;

// The largest file the suite reads: far above any real data file, so that a file linked to an
// endless source is refused instead of filling the memory.
inline constexpr long long kMaxReadFileSize = 64LL << 20;
inline constexpr long long kNoSizeLimit = -1;

// The bytes of a regular file (a FIFO, device, socket or directory is refused at once, and so is a
// file above kMaxReadFileSize), or FatalError naming it and the reason.
std::string ReadWholeFile(const std::string& path);

// A text file read sequentially. CR LF, LF and a CR alone each end a line; a line is given without
// its line end. Reading past the end is a FatalError that names the file.
class LineFile {
  public:
    // Opens the file or throws FatalError naming it.
    explicit LineFile(const std::string& path);
    // The lines of `text` (CR LF or LF), read as a file called `name`.
    static LineFile FromText(const std::string& name, const std::string& text);
    bool AtEnd() const { return next_ >= lines_.size(); }
    // The next line; FatalError when the file has no more lines.
    const std::string& ReadLine();
    // Number of the line last read, counted from 1.
    std::size_t LineNumber() const { return next_; }
    std::size_t LineCount() const { return lines_.size(); }
    // Whether the last line has no line end: the file ends in mid-line, as one cut short does.
    bool EndsInMidLine() const { return endsInMidLine_; }
    const std::string& Path() const { return path_; }

  private:
    LineFile() = default;
    std::string path_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool endsInMidLine_ = false;
};

// All lines of a text file (CR LF, LF or CR), or FatalError.
std::vector<std::string> ReadAllLines(const std::string& path);

// A text file read line by line as its bytes come in, for a file whose lines are not needed all at
// once (a run list of any length): the memory does not grow with the file. The same file checks
// and errors as ReadWholeFile when it is opened and while it is read, and the same lines as
// ReadAllLines.
class LineStream {
  public:
    // Opens the file or throws FatalError naming it. A file above `limit` bytes is refused
    // (kNoSizeLimit: any length, for a list a user may make as long as they like).
    explicit LineStream(std::string path, long long limit = kMaxReadFileSize);
    // The lines of bytes `from` to `to` of the file that `whole` has open, on a descriptor of
    // their own, so that slices of one file can be read at once on several threads. `from` and
    // `to` are line starts (or the end of the file), so that the slice has lines of its own; a
    // slice that starts inside a line is read from SkipLine() on. No size limit applies to a
    // slice.
    LineStream(const LineStream& whole, long long from, long long to);
    ~LineStream();
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;
    // The next line into `line`; false (and `line` empty) at the end of the file.
    bool Next(std::string& line);
    // Back to the first line of the file that was opened (even if another file has taken its name
    // since).
    void Rewind();
    const std::string& Path() const { return path_; }
    // The file's size when it was opened.
    long long Size() const { return size_; }
    // For a slice that may start inside a line: reads past the rest of that line and its line
    // end, and returns where the next line starts (the slice's end when none does).
    long long SkipLine();

  private:
    bool Refill();
    std::string path_;
    int fd_ = -1;
    long long size_ = 0;
    // A slice: its first byte, the next byte to read and its end (-1: the whole file, read in
    // turn).
    long long from_ = -1, offset_ = -1, to_ = -1;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    long long limit_;
    long long read_ = 0;  // bytes read so far, against limit_
    // The last line ended with a CR: a LF right after it belongs to that line end.
    bool skipLineFeed_ = false;
};

bool FileExists(const std::string& path);
// Deletes a file; true when it existed and was removed.
bool RemoveFile(const std::string& path);
// Replaces `to` by `from` in one step (the old `to` stays intact until the rename succeeds).
void RenameFile(const std::string& from, const std::string& to);
// Creates the directories of a relative path such as "CLIMATES/MONTHS/ACTUAL/".
void MakeDirectories(const std::string& dir);
// Writes the whole text (already with its line ends) to a work file beside `path` and renames it
// into place, so that the file is never seen half-written.
// The work file is created afresh (CreateWorkFile, under the FileLock), flushed to the disk before
// the rename, and keeps the permissions of the file it replaces. A read-only file is not replaced.
void WriteFileAtomically(const std::string& path, const std::string& content);
// The same with the work file named by the caller (a catalogue's is NAME.TMP).
void WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& work);
// The same with the content written by `write` straight into the work file (CR LF line ends,
// through a buffer), so that a long content is never held in memory. Whatever `write` throws
// leaves the file as it was and no work file; it is thrown on.
void WriteFileAtomically(const std::string& path, const std::function<void(TextOut&)>& write);
// The two steps of WriteFileAtomically, for a caller that shows two files together (under its own
// FileLock): the whole new content of `path` in its work file, flushed (removed on failure)...
void WriteWorkFile(const std::string& path, const std::string& content, const std::string& work);
// ... and the rename that shows it, then the flush of its directory (the work file is removed when
// the rename fails).
void CommitWorkFile(const std::string& work, const std::string& path);
// FatalError when `path` is a file without write permission: a kept file that the user made
// read-only is never replaced or added to.
void RefuseReadOnly(const std::string& path);

// A file name typed by the user is a plain name: not empty of meaning, no path separator, not "."
// or "..", no control characters.
bool IsPlainFileName(const std::string& name);

}  // namespace tav
