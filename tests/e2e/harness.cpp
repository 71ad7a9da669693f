/*
 * Runs programs as child processes in private directories and hands back their exit status and
 * captured output, with text helpers that compare such output with stored files. A run goes
 * through Start, which writes the input file, forks and points the child's standard streams at
 * files, and then Finish, which waits and reads those files back. Execute puts this pair between a
 * snapshot of modification times and a schema check, so the snapshot has to come before the child
 * starts. RunTogether uses the same pair but holds its children at a pipe and makes no schema
 * check.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/json_schema_check.h"

namespace fs = std::filesystem;

namespace tav::e2e {

namespace {

// A file that cannot be opened reads as an empty string, so callers that must tell missing from
// empty check for existence first.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Spit(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace

std::string SourceDir() {
    return TAV_SOURCE_DIR;
}

Scratch::Scratch(const std::vector<std::string>& fixtures) {
    static std::atomic<int> counter{0};
    fs::path base = fs::path(TAV_BIN_DIR).parent_path() / "scratch";
    fs::create_directories(base);
    // The process id keeps test processes running side by side apart, and the counter keeps
    // several directories of one process apart.
    std::string name = "run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    dir_ = (base / name).string();
    // Process ids come round again, so a directory kept by an earlier run may already have this
    // name; its files must not leak into the new one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& f : fixtures) {
        fs::path src = fs::path(SourceDir()) / f;
        if (!fs::exists(src)) throw std::runtime_error("no fixture " + src.string());
        // Copying a directory puts its contents, not the directory itself, straight into dir_,
        // which is how later fixtures can overwrite files of earlier ones.
        fs::copy(src, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

Scratch::~Scratch() {
    if (!std::getenv("KEEP_SCRATCH")) {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

bool Scratch::Exists(const std::string& rel) const {
    return fs::exists(Path(rel));
}
std::string Scratch::Read(const std::string& rel) const {
    return Slurp(Path(rel));
}
void Scratch::Write(const std::string& rel, const std::string& content) const {
    Spit(Path(rel), content);
}
void Scratch::Remove(const std::string& rel) const {
    std::error_code ec;
    fs::remove(Path(rel), ec);
}

namespace {

// Handed from Start to Finish: the child to wait for, and the path prefix to which ".in", ".out"
// and ".err" are added.
struct Started {
    pid_t pid = -1;
    std::string tag;
};

// Forks the program with its input and output files; the child waits until the pipe `gate` reads
// end of file (every write end closed) before it starts the program.
Started Start(const Scratch& scratch, const Launch& l, const int* gate) {
    static std::atomic<int> counter{0};
    Started s;
    s.tag = scratch.Dir() + "/.io" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Written before the fork, so the child finds its complete input when it opens the file.
    Spit(s.tag + ".in", l.input);
    s.pid = ::fork();
    if (s.pid == 0) {
        // The child inherited both ends of the pipe. It has to close its own write end first, or
        // its read would never reach end of file.
        if (gate) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {
            }
            ::close(gate[0]);
        }
        // The child leaves through _exit on failure, so it does not run the exit handlers or flush
        // the buffered output copied from the test process. A failed chdir gives status 126, a
        // failed execv 127.
        if (::chdir(scratch.Dir().c_str()) != 0) ::_exit(126);
        int in = ::open((s.tag + ".in").c_str(), O_RDONLY);
        int out = ::open((s.tag + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open((s.tag + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::unsetenv("TAV_PRINTER");
        ::setenv("TAV_CLOCK", "12-22-2026 10:30:00", 1);
        // Applied after the defaults above, so a launch can set its own TAV_CLOCK or put
        // TAV_PRINTER back.
        for (const auto& [k, v] : l.env) ::setenv(k.c_str(), v.c_str(), 1);
        std::string exe = std::string(TAV_BIN_DIR) + "/" + l.program;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(l.program.c_str()));
        for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    return s;
}

Result Finish(const Started& s) {
    int st = 0;
    ::waitpid(s.pid, &st, 0);
    Result r;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.out = Slurp(s.tag + ".out");
    r.err = Slurp(s.tag + ".err");
    // The output has been read into the result by now; removing the three files keeps them out of
    // what a test later finds in the directory.
    std::error_code ec;
    fs::remove(s.tag + ".in", ec);
    fs::remove(s.tag + ".out", ec);
    fs::remove(s.tag + ".err", ec);
    return r;
}

}  // namespace

namespace {

// Validates the JSON in `path` against schemas/NAME.schema.json; a document that does not match
// fails the test that made it.
void ValidateJson(const std::string& path, const std::string& name, bool lines) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string problems = tav::testing::SchemaProblems(text.str(), name, lines);
    // ADD_FAILURE records the failure without leaving the function, so the caller still gets its
    // result.
    if (!problems.empty())
        ADD_FAILURE() << "the JSON of " << path << " does not match schemas/" << name
                      << ".schema.json:\n"
                      << problems.substr(0, 4000);
}

// The -o FILE of a run (absolute, or in the scratch directory), "" for standard output.
std::string OutputFile(const Scratch& s, const std::vector<std::string>& args) {
    std::string output;
    // The last option wins: "-o a -o b" gives b. The bound i + 1 skips an option that has no value
    // after it.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-o" || args[i] == "--output") output = args[i + 1];
    if (output.empty() || output == "-") return "";
    return output[0] == '/' ? output : s.Path(output);
}

// A file's identity before a run: its modification time, or none when it is not there.
std::optional<fs::file_time_type> Stamp(const std::string& path) {
    // Errors count as "not there", and so does a directory, since only regular files get a stamp.
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    const auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

// Every JSON that tav writes in a test is checked against its schema: the results (standard
// output or -o FILE) and the sidecars of pieces. A file the run left as it was (a refused run)
// is not the run's output.
void ValidateOutputs(const Scratch& s, const std::vector<std::string>& args, const Result& r,
                     const std::optional<fs::file_time_type>& before,
                     const std::optional<fs::file_time_type>& sidecarBefore) {
    bool shard = false, record = false;
    for (const std::string& a : args) {
        shard = shard || a == "--shard";
        record = record || a == "--record";
    }
    // A record's --format json is its summary, which has a schema of its own.
    bool json = false;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        json = json || (args[i] == "--format" && args[i + 1] == "json");
    const std::string schema = record && json ? "record" : "result";
    const std::string file = OutputFile(s, args);
    const bool toFile = !file.empty();
    std::error_code ec;
    const auto after = Stamp(file);
    // A file that did not exist before has an empty `before`, which differs from any time, so new
    // files count as changed. When the file is unchanged or absent, standard output is looked at
    // instead.
    if (toFile && after && after != before) {
        std::ifstream in(file, std::ios::binary);
        char c = 0;
        // Only content that starts with a brace is taken for JSON; output in other formats passes
        // unchecked.
        if (in.get(c) && c == '{') ValidateJson(file, schema, true);
    } else if (!r.out.empty() && r.out[0] == '{') {
        const std::string problems = tav::testing::SchemaProblems(r.out, schema, true);
        if (!problems.empty())
            ADD_FAILURE() << "the JSON on standard output does not match schemas/" << schema
                          << ".schema.json:\n"
                          << problems.substr(0, 4000);
    }
    const auto sidecarAfter = toFile ? Stamp(file + ".piece.json") : std::nullopt;
    if (shard && sidecarAfter && sidecarAfter != sidecarBefore)
        ValidateJson(file + ".piece.json", "piece", false);
}

// The JSON files that tav map writes in its output folder (piece sidecars and the provenance
// record), each with its modification time.
std::map<std::string, fs::file_time_type> MapJsonFiles(const std::string& dir) {
    std::map<std::string, fs::file_time_type> files;
    std::error_code ec;
    // Without an output folder the map is empty, so the later comparison has nothing to check.
    if (dir.empty() || !fs::is_directory(dir, ec)) return files;
    // With the error code a folder that cannot be read ends the walk instead of throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto ends = [&](const std::string& tail) {
            return name.size() > tail.size() &&
                   name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (it->is_regular_file(ec) && (ends(".piece.json") || ends(".provenance.json")))
            files[it->path().string()] = fs::last_write_time(it->path(), ec);
    }
    return files;
}

// Every piece sidecar and provenance record a map run wrote (new or changed) against its schema.
void ValidateMapOutputs(const std::string& dir,
                        const std::map<std::string, fs::file_time_type>& before) {
    for (const auto& [path, time] : MapJsonFiles(dir)) {
        const auto old = before.find(path);
        // The same path with the same time was there before the run, so this run did not write it.
        if (old != before.end() && old->second == time) continue;
        // 11 is the length of ".piece.json". MapJsonFiles returns just two kinds of file, so
        // whatever is not a piece is a provenance record.
        const bool piece =
            path.size() > 11 && path.compare(path.size() - 11, 11, ".piece.json") == 0;
        ValidateJson(path, piece ? "map-piece" : "provenance", false);
    }
}

}  // namespace

Result Scratch::Execute(const std::string& program, const std::string& input,
                        const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) const {
    const std::string file = program == "tav" ? OutputFile(*this, args) : "";
    // These stamps are taken before the start; afterwards an old file could not be told from one
    // the run wrote.
    const auto before = Stamp(file);
    const auto sidecarBefore = file.empty() ? std::nullopt : Stamp(file + ".piece.json");
    const bool map =
        program == "tav-map" || (program == "tav" && !args.empty() && args[0] == "map");
    // For a map run the same option names a folder, so its files are compared one by one through
    // MapJsonFiles.
    const std::string mapDir = map ? OutputFile(*this, args) : "";
    const auto mapBefore = MapJsonFiles(mapDir);
    Result r = Finish(Start(*this, Launch{this, program, input, args, env}, nullptr));
    // Statuses 0 and 1 are checked; a higher one, including an end by a signal, skips the schema
    // checks.
    if (program == "tav" && r.status <= 1) ValidateOutputs(*this, args, r, before, sidecarBefore);
    if (map && r.status <= 1) ValidateMapOutputs(mapDir, mapBefore);
    return r;
}

std::vector<Result> RunTogether(const std::vector<Launch>& launches) {
    int gate[2];
    if (::pipe(gate) != 0) throw std::runtime_error("no pipe for runTogether");
    std::vector<Started> started;
    // All children are forked while the parent still holds the write end, so none gets past its
    // read before the last one exists.
    for (const Launch& l : launches) started.push_back(Start(*l.scratch, l, gate));
    ::close(gate[0]);
    ::close(gate[1]);  // every child sees end of file now and starts
    std::vector<Result> results;
    // Waiting in launch order keeps the results in that order, whichever child ends first. Output
    // goes to files, so a child waited for late does not block on a full pipe.
    for (const Started& s : started) results.push_back(Finish(s));
    return results;
}

std::string Lines(const std::vector<std::string>& answers) {
    std::string s;
    // The last answer gets a line end too: {"1", "q"} becomes "1\nq\n", and an empty list gives an
    // empty string.
    for (const std::string& a : answers) s += a + "\n";
    return s;
}

std::vector<std::vector<std::string>> Screens(const std::string& transcript) {
    std::vector<std::vector<std::string>> result;
    std::istringstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
        // The marker must be the whole line. Text before the first marker is dropped, and two
        // markers in a row give a screen without rows.
        if (line == "--- screen ---") {
            result.emplace_back();
        } else if (!result.empty()) {
            result.back().push_back(line);
        }
    }
    return result;
}

std::string Readable(const std::string& text) {
    std::string r;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only a CR directly before LF is dropped; a lone CR stays visible as a difference.
        // "A\r\n\fB" becomes "A\n<FF>B".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\f') {
            r += "<FF>";
            continue;
        }
        r += c;
    }
    return r;
}

std::string CompareGolden(const std::string& text, const std::string& name) {
    std::string path = SourceDir() + "/tests/golden/" + name;
    // Update mode reports agreement without comparing, so a test passes while it rewrites its
    // file.
    if (std::getenv("UPDATE_GOLDEN")) {
        Spit(path, text);
        return "";
    }
    if (!fs::exists(path)) return "no golden file " + path + " (run with UPDATE_GOLDEN=1)";
    std::string want = Slurp(path);
    if (want == text) return "";
    std::istringstream a(want), b(text);
    std::string la, lb;
    int n = 0;
    for (;;) {
        ++n;
        bool ga = static_cast<bool>(std::getline(a, la));
        bool gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb) break;
        if (!ga || !gb || la != lb) {
            return name + ": first difference at line " + std::to_string(n) + "\n  expected: [" +
                   (ga ? la : "<end>") + "]\n  actual:   [" + (gb ? lb : "<end>") + "]";
        }
    }
    // getline strips the line end, so "a\n" and "a" have equal lines and reach this point although
    // their bytes differ.
    return name + ": differs (line ends or trailing bytes)";
}

void DefaultSignalsForChild() {
    // Ignored signals stay ignored across exec, so they are reset here. The call fails for SIGKILL
    // and SIGSTOP, which cannot be changed from their default anyway.
    for (int sig = 1; sig < NSIG; ++sig) std::signal(sig, SIG_DFL);
    // The mask of blocked signals is also inherited across exec, and a blocked signal would stay
    // pending instead of ending the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// The result is the raw status of waitpid, to be taken apart with WIFEXITED, WTERMSIG and the
// like, unlike the converted Result.status. After the signal the wait has no time limit, so `sig`
// has to be one that ends the child.
int SignalWhenReady(int pid, const std::function<bool()>& ready, int sig, bool& wasReady) {
    wasReady = false;
    int status = 0;
    for (int wait = 0; wait < 60000; ++wait) {
        // Asked before the check for an ended child, so a child that became ready and then exited
        // still counts as ready. Until it is waited for its pid stays reserved, and the signal
        // cannot reach another process.
        if ((wasReady = ready())) break;
        // This call has already reaped the child, so its pid may be reused; returning here avoids
        // signalling it.
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, sig);
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace tav::e2e
