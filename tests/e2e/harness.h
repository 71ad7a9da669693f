// Runs the real programs of the suite in a scratch working directory with scripted input.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tav::e2e {

struct Result {
    int status = -1;  // exit status (128 + signal when killed by a signal)
    std::string out;  // standard output: screen snapshots in plain mode
    std::string err;  // standard error
};

// A fresh scratch directory below the build tree, filled from fixture directories (paths relative
// to the source tree, copied in order, later ones overwriting earlier files). Removed at the end
// unless the environment variable KEEP_SCRATCH is set.
class Scratch {
  public:
    explicit Scratch(const std::vector<std::string>& fixtures = {"sample"});
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }
    bool Exists(const std::string& rel) const;
    std::string Read(const std::string& rel) const;
    void Write(const std::string& rel, const std::string& content) const;
    void Remove(const std::string& rel) const;

    // Runs bin/<program> in the directory with `input` on standard input (one answer a line) and
    // the fixed clock "12-22-2026 10:30:00". Extra environment entries may be given.
    Result Execute(const std::string& program, const std::string& input,
                   const std::vector<std::string>& args = {},
                   const std::map<std::string, std::string>& env = {}) const;

  private:
    std::string dir_;
};

// One program to start in a scratch directory, for RunTogether.
struct Launch {
    const Scratch* scratch;
    std::string program;
    std::string input;
    std::vector<std::string> args = {};
    std::map<std::string, std::string> env = {};
};

// Starts all the programs at the same moment (each as Scratch::run would, released together once
// all of them exist) and waits for every one; the results are in the order of `launches`.
std::vector<Result> RunTogether(const std::vector<Launch>& launches);

// The answers joined with line ends.
std::string Lines(const std::vector<std::string>& answers);
// The screen snapshots of a plain-mode transcript, in order, each as its rows.
std::vector<std::vector<std::string>> Screens(const std::string& transcript);
// Compares text with the golden file tests/golden/<name>; with UPDATE_GOLDEN set in the
// environment the golden file is written instead. Returns an empty text when they agree, else a
// description of the first difference.
std::string CompareGolden(const std::string& text, const std::string& name);
// CR LF line ends turned into LF, form feeds shown as "<FF>", for readable golden files.
std::string Readable(const std::string& text);

std::string SourceDir();

// In a child just forked, before it starts a program: every signal at its default and none
// blocked, as from a shell, and no core dump, so that a test can end the program with any signal.
void DefaultSignalsForChild();
// Waits until `ready()` holds (asked every millisecond, for a minute at the most) or the child
// `pid` has ended, sends it `sig` if it still runs and waits for it. Returns its wait status;
// `wasReady` tells whether `ready()` held.
int SignalWhenReady(int pid, const std::function<bool()>& ready, int sig, bool& wasReady);

}  // namespace tav::e2e
