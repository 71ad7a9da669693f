/*
 * Makes the page of one prediction and the page of a batch. For a batch, RunRecord or ErrorRecord
 * packs each run into bytes, AddRecords unpacks them, and Keep reduces the run to a small Brief
 * with shared names and labels. A run's section goes to a spill file or to a page of its own.
 * Write then sends the index, the table and the kept sections to a sink. Runs are numbered by the
 * order in which they are added, so records must arrive in run order.
 */
#include "tav/render/html/html_report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "batch/work_file.h"
#include "common/clock.h"
#include "common/errors.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/page_frame.h"
#include "tav/render/html/run_section.h"

namespace tav::html {

namespace {

// Plain ASCII digits whatever the locale; an empty string does not count.
bool Digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blocks of at most this size go to the sink.
constexpr std::size_t kBlock = 1 << 16;

// A file without a name in `dir` (made, then unlinked at once, so that the system removes it
// however the program ends); nullptr when none can be made there.
std::FILE* UnnamedFile(const std::string& dir) {
    // mkstemp writes the name it chose over the six X, so the template has to be a string of its
    // own that can be changed.
    std::string name = (dir.empty() ? std::string(".") : dir) + "/.tav-sections-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return nullptr;
    ::unlink(name.c_str());
    // On success the FILE owns the descriptor and fclose releases both. On failure nothing owns
    // it, so it is closed here.
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) ::close(fd);
    return f;
}

// The spill file of the sections: in the caller's folder, else $TMPDIR, /var/tmp, /tmp.
std::FILE* SpillFile(const std::string& dir) {
    // Folders are tried in this order until one takes a file, then tmpfile as the last resort. If
    // that fails too the result is null, and Keep holds the sections in memory instead.
    std::vector<std::string> dirs;
    if (!dir.empty()) dirs.push_back(dir);
    if (const char* t = std::getenv("TMPDIR"); t && *t) dirs.emplace_back(t);
    dirs.emplace_back("/var/tmp");
    for (const std::string& d : dirs)
        if (std::FILE* f = UnnamedFile(d)) return f;
    return std::tmpfile();
}

}  // namespace

// Gives the date with the year first. The two sources differ in order: the clock puts the month
// before the day, while a date in the options has the day first, so the two returns swap different
// parts.
std::string PageDate(const PageOptions& options) {
    if (options.date.empty()) {
        // The clock's "MM-DD-YYYY".
        const std::string d = SystemClock().Date();
        if (d.size() == 10 && d[2] == '-' && d[5] == '-')
            return d.substr(6, 4) + "-" + d.substr(0, 2) + "-" + d.substr(3, 2);
        return d;
    }
    const std::string& d = options.date;
    // A date of another shape is passed on as it stands.
    if (d.size() == 10 && d[2] == '-' && d[5] == '-' && Digits(d.substr(0, 2)) &&
        Digits(d.substr(3, 2)) && Digits(d.substr(6, 4)))
        return d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2);
    return d;
}

// The match is exact, capitals included. Any other text gives nullopt, which leaves the reply to
// the caller.
std::optional<SectionPolicy> ParseSectionPolicy(std::string_view text) {
    if (text == "auto") return SectionPolicy::Auto;
    if (text == "all") return SectionPolicy::All;
    if (text == "none") return SectionPolicy::None;
    if (text == "pages") return SectionPolicy::Pages;
    return std::nullopt;
}

// The date is settled once and used for both the header and the section. The section gets run
// number 0, whereas the runs of a batch count from 1.
std::string RenderPredictionPage(const PredictionResult& r, const PageOptions& options) {
    const std::string date = PageDate(options);
    std::string out;
    OpenPage(out, "Prediction: " + RunTitle(FileText(r.plantName), FileText(r.soilName),
                                            FileText(r.climateName)));
    out +=
        "<header class=\"page\"><h1>Prediction of plant performance</h1>\n<p "
        "class=\"generated\">Made on " +
        Escape(date) + ".</p></header>\n";
    WriteRunSection(out, r, 0, date);
    ClosePage(out);
    return out;
}

// Turns the policy into two flags that are never both set. Auto keeps the sections up to
// kLargeBatchRuns runs; above that, as with None, both flags are false and the page is an
// overview.
BatchPage::BatchPage(PageOptions options, std::size_t totalRuns)
    : date_(PageDate(options)),
      sections_(options.sections == SectionPolicy::All ||
                (options.sections == SectionPolicy::Auto && totalRuns <= kLargeBatchRuns)),
      pages_(options.sections == SectionPolicy::Pages),
      pagesDir_(options.pagesDir),
      pagesLink_(options.pagesLink) {
    runs_.reserve(totalRuns);
    if (sections_) spill_ = SpillFile(options.spillDir);
    if (pages_) {
        // Links use the folder's own path unless another was given, and end in a slash so that
        // LinkOf can append the file name: "out" gives "out/run-1.html".
        if (pagesLink_.empty()) pagesLink_ = pagesDir_;
        if (!pagesLink_.empty() && pagesLink_.back() != '/') pagesLink_ += '/';
        std::error_code ec;
        // A folder that already exists is no error here.
        std::filesystem::create_directories(pagesDir_, ec);
        if (ec)
            throw FatalError(pagesDir_ +
                             ": cannot make the folder of the runs' pages: " + ec.message());
    }
}

// The targets have to match ids and names written elsewhere: "run-N.html" in WritePage, "run-N" on
// a section and "row-N" on a table row. Index 0 gives number 1.
std::string BatchPage::LinkOf(std::size_t index) const {
    const std::string n = std::to_string(index + 1);
    if (pages_) return pagesLink_ + "run-" + n + ".html";
    return (sections_ ? "#run-" : "#row-") + n;
}

void BatchPage::WritePage(std::size_t index, const std::string& page) const {
    // Under a work name, renamed when whole: a page is there complete or not at all, and a signal
    // that ends the batch removes the work file.
    const std::string path = pagesDir_ + "/run-" + std::to_string(index + 1) + ".html";
    batch::WorkFile work(path);
    {
        // The inner block ends the stream before the file is renamed. Closing it by hand first
        // flushes the buffer, so the test after it also catches an error that shows up in the last
        // write, such as a full disk.
        std::ofstream out(work.WorkPath(), std::ios::binary | std::ios::trunc);
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
        out.close();
        if (!out) throw FatalError(path + ": cannot write the run's page: " + std::strerror(errno));
    }
    work.Commit();
}

// The spill file is taken out of the source, which is left with null; otherwise both destructors
// would close the same file.
BatchPage::BatchPage(BatchPage&& o) noexcept
    : date_(std::move(o.date_)),
      sections_(o.sections_),
      pages_(o.pages_),
      pagesDir_(std::move(o.pagesDir_)),
      pagesLink_(std::move(o.pagesLink_)),
      runs_(std::move(o.runs_)),
      names_(std::move(o.names_)),
      nameIndex_(std::move(o.nameIndex_)),
      labelSets_(std::move(o.labelSets_)),
      labelIndex_(std::move(o.labelIndex_)),
      errors_(std::move(o.errors_)),
      spill_(std::exchange(o.spill_, nullptr)),
      spillInMemory_(std::move(o.spillInMemory_)) {}

BatchPage::~BatchPage() {
    if (spill_) std::fclose(spill_);
}

// Needs no BatchPage, so the caller has to pass the page's own settings and, as run, the place the
// record will take, from 1. The ids in the section come from that number, while the links count
// the runs kept. When both page and section are asked for, page wins.
std::string RunRecord(const PredictionResult& r, long long run, bool section,
                      const std::string& date, bool page) {
    RunSummary s;
    s.number = run;
    s.plant = FileText(Trim(r.plantName));
    s.soil = FileText(Trim(r.soilName));
    s.climate = FileText(Trim(r.climateName));
    s.end = r.end;
    s.perennial = r.perennial;
    s.climateKind = r.climateKind;
    s.lgs = r.lgs;
    s.ovlr = r.ovlr;
    for (std::size_t i = 0; i < 12; ++i) {
        const std::string_view label = Trim(r.periodLabels[i]);
        // A blank label would leave a start without a name, so its number takes the place.
        s.labels[i] = label.empty() ? std::to_string(i + 1) : FileText(label);
    }
    s.best = BestStartOf(r);
    if (page) {
        OpenPage(s.section, "Run " + std::to_string(run) + ": " +
                                RunTitle(FileText(r.plantName), FileText(r.soilName),
                                         FileText(r.climateName)));
        WriteRunSection(s.section, r, static_cast<int>(run), date);
        ClosePage(s.section);
    } else if (section) {
        WriteRunSection(s.section, r, static_cast<int>(run), date);
    }
    std::string out;
    AppendRecord(out, s);
    return out;
}

std::string ErrorRecord(const std::string& plant, const std::string& soil,
                        const std::string& climate, const std::string& message, long long run,
                        bool section, bool page) {
    RunSummary s;
    s.number = run;
    s.plant = FileText(Trim(plant));
    s.soil = FileText(Trim(soil));
    s.climate = FileText(Trim(climate));
    // A non-empty error is what marks a failed run, so an empty message must be replaced or Keep
    // would take the run for a good one.
    s.error = message.empty() ? "error" : FileText(message);
    for (std::size_t i = 0; i < 12; ++i) s.labels[i] = std::to_string(i + 1);
    if (section || page) {
        const std::string id = "run-" + std::to_string(run);
        if (page) OpenPage(s.section, "Run " + std::to_string(run) + ": failed");
        // Uses the same "run-N" id as LinkOf, so that links from the index and the table also work
        // for failed runs.
        s.section += "<section class=\"run\" id=\"" + id +
                     "\">\n<header class=\"run-head\"><h2>Run " + std::to_string(run) + ": " +
                     Escape(RunTitle(s.plant, s.soil, s.climate)) +
                     "</h2></header>\n<section class=\"warnings\" id=\"" + id +
                     "-warnings\"><h3>Warnings</h3>\n<ul><li class=\"stop\">The run failed: " +
                     Escape(s.error) + "</li></ul>\n</section>\n</section>\n";
        if (page) ClosePage(s.section);
    }
    std::string out;
    AppendRecord(out, s);
    return out;
}

// Goes through a record like runs made elsewhere, so both ways end in the same Keep. The number is
// the place the run is about to take.
void BatchPage::Add(const PredictionResult& r) {
    AddRecords(RunRecord(r, static_cast<long long>(runs_.size()) + 1, sections_, date_, pages_));
}

void BatchPage::AddError(const std::string& plant, const std::string& soil,
                         const std::string& climate, const std::string& message) {
    AddRecords(ErrorRecord(plant, soil, climate, message, static_cast<long long>(runs_.size()) + 1,
                           sections_, pages_));
}

// Each distinct name is stored once and runs hold its index. Plants, soils and climates share the
// one list.
std::uint32_t BatchPage::NameOf(const std::string& name) {
    const auto [it, added] =
        nameIndex_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
    if (added) names_.push_back(name);
    return it->second;
}

// Stores what the index and table need and sends the section away at once, so that a large batch
// does not hold its sections in memory while a spill file is there.
void BatchPage::Keep(RunSummary&& run) {
    Brief b;
    b.plant = NameOf(run.plant);
    b.soil = NameOf(run.soil);
    b.climate = NameOf(run.climate);
    // Runs with the same twelve labels share one set, as the names do.
    const auto [it, added] =
        labelIndex_.try_emplace(run.labels, static_cast<std::uint32_t>(labelSets_.size()));
    if (added) labelSets_.push_back(run.labels);
    b.labels = it->second;
    if (!run.error.empty()) {
        errors_.push_back(std::move(run.error));
        // Taken after the push, so it counts from 1 and 0 can mean no error: the first failure
        // gets 1 and its message is errors_[0].
        b.error = static_cast<std::uint32_t>(errors_.size());
    }
    b.end = run.end;
    b.kind = static_cast<std::uint8_t>(run.climateKind);
    b.perennial = run.perennial;
    b.ovlr = run.ovlr;
    for (std::size_t s = 0; s < 12; ++s) {
        // Bit s stands for start s + 1, so a start 5 that ran out sets bit 4, the value 16.
        if (RanOut(run.lgs[s])) b.ranOut = static_cast<std::uint16_t>(b.ranOut | 1u << s);
        if (Died(run.lgs[s])) b.died = static_cast<std::uint16_t>(b.died | 1u << s);
    }
    if (b.Rated()) {
        // Of the twelve LGS values just this one is kept as a number, since the table shows it.
        // The others survive only as the two masks.
        const render::SowingWindow w = render::SowingWindowOf(run.lgs, run.ovlr);
        b.firstLgs = w.firstLgs;
    }
    runs_.push_back(b);
    // Follows the push, so the last index is this run's and the file name agrees with LinkOf.
    if (pages_ && !run.section.empty()) WritePage(runs_.size() - 1, run.section);
    if (!sections_ || run.section.empty()) return;
    if (spill_) {
        if (std::fwrite(run.section.data(), 1, run.section.size(), spill_) != run.section.size())
            throw FatalError(std::string("cannot keep the page's run sections: ") +
                             std::strerror(errno));
    } else {
        spillInMemory_ += run.section;
    }
}

// Rebuilds the window from the masks: 88 for a start that ran out, 99 for one that died, 1 for
// each other start. This needs SowingWindowOf to choose by these codes and the OVLRs alone. The
// true LGS of the first start is then put back over the 1.
render::SowingWindow BatchPage::SowingWindowFor(const Brief& b) const {
    if (!b.Rated()) return {};
    Periods<float> lgs{};
    for (std::size_t s = 0; s < 12; ++s)
        lgs[s] = (b.ranOut >> s & 1u) ? 88.0f : (b.died >> s & 1u) ? 99.0f : 1.0f;
    render::SowingWindow w = render::SowingWindowOf(lgs, b.ovlr);
    w.firstLgs = b.firstLgs;
    return w;
}

// Takes any number of records placed end to end. A failed read does not move the position, so the
// message names the byte where the bad record begins. The records before it have been kept by
// then.
void BatchPage::AddRecords(std::string_view records) {
    std::size_t at = 0;
    while (at < records.size()) {
        RunSummary run;
        if (!ReadRecord(records, at, run)) {
            throw std::invalid_argument("not a record of a batch page at byte " +
                                        std::to_string(at));
        }
        Keep(std::move(run));
    }
}

// Sends the page in pieces and leaves the kept runs unchanged, so it can be called again or
// between additions.
void BatchPage::Write(const PageSink& sink) const {
    std::string out;
    OpenPage(out, "Batch of " + std::to_string(runs_.size()) + " predictions");
    out += "<header class=\"page\"><h1>Batch of " + std::to_string(runs_.size()) +
           " predictions</h1>\n<p class=\"generated\">Made on " + Escape(date_) + ".</p>";
    if (pages_ && !runs_.empty()) {
        out +=
            "\n<p class=\"note\">This page is the batch's overview; each run has a page of its "
            "own in " +
            Escape(pagesLink_) + " (run-N.html), linked from the index and the table.</p>";
    } else if (!sections_ && !runs_.empty()) {
        out +=
            "\n<p class=\"note\">This page is the batch's overview. The full section of each run "
            "(LR calendar, seasons, water balance, development units, soil) is left out of it";
        out +=
            "; ask for it with --html-sections all, or make a run's own page with tav "
            "predict --format html.";
        out += "</p>";
    }
    out += "</header>\n";
    WriteIndex(out, sink);
    WriteTable(out, sink);
    // The head, index and table must be out before the sections are copied, as those go straight
    // to the sink and not through this buffer.
    sink(out);
    out.clear();
    if (spill_) {
        // An update stream needs a repositioning between writing and reading; this one also
        // flushes what Keep wrote and clears the error flag.
        std::rewind(spill_);
        std::string block(kBlock, '\0');
        for (;;) {
            const std::size_t n = std::fread(block.data(), 1, block.size(), spill_);
            if (n > 0) sink(std::string_view(block.data(), n));
            // A short block means the end or an error, and ferror tells which. If the length is an
            // exact multiple of the block, one more read returns 0 and ends the loop.
            if (n < block.size()) break;
        }
        if (std::ferror(spill_))
            throw FatalError(std::string("cannot read back the page's run sections: ") +
                             std::strerror(errno));
        // Back to the end, so that sections added after this call follow the earlier ones and do
        // not overwrite them.
        std::fseek(spill_, 0, SEEK_END);
    } else {
        sink(spillInMemory_);
    }
    ClosePage(out);
    sink(out);
}

// Collects the whole page in memory, sections included; the sink form avoids that for large
// batches.
std::string BatchPage::Render() const {
    std::string page;
    Write([&](std::string_view bytes) { page += bytes; });
    return page;
}

void BatchPage::Write(std::ostream& out) const {
    Write([&](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
}

}  // namespace tav::html
