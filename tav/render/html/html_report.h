// The HTML pages of the command line: one self-contained file (inline SVG and CSS, no script,
// nothing fetched) for one prediction or for a batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tav/engine/prediction.h"
#include "tav/render/html/batch_record.h"
#include "tav/render/html/best_start.h"

namespace tav::html {

// Which runs of a batch get their full section (header, charts, tables, warnings) after the index
// and the table: None (the default: the page is the overview, small and quick to print), All,
// Auto, which gives every run one up to kLargeBatchRuns runs and none above, and Pages, which
// gives every run a page of its own in a folder beside the overview, linked from it.
enum class SectionPolicy { Auto, All, None, Pages };
inline constexpr std::size_t kLargeBatchRuns = 300;

// "auto", "all", "none", "pages"; nothing for any other text.
std::optional<SectionPolicy> ParseSectionPolicy(std::string_view text);

struct PageOptions {
    std::string date;  // shown in the headers; empty: today's date (ISO 8601, "YYYY-MM-DD")
    SectionPolicy sections = SectionPolicy::None;
    // With Pages: the folder the runs' pages go to (as opened; made when missing) and the same
    // folder as the overview's links name it (relative to the overview's own folder).
    std::string pagesDir = {}, pagesLink = {};
    // Where a batch page keeps its sections until the end (an unnamed file): the output's folder
    // as the caller knows it; empty: $TMPDIR, else /var/tmp (on disk where /tmp is in memory).
    std::string spillDir = {};
};

// The date a page shows, ISO 8601 ("2026-12-22"): the options' date (a "DD-MM-YYYY" date is
// turned round, any other text shown as it is), or today's.
std::string PageDate(const PageOptions& options);

// The page of one prediction.
std::string RenderPredictionPage(const PredictionResult& r, const PageOptions& options = {});

// One run's part of a batch page, made where the run is made (any thread) and added to the page in
// run order: `run` numbers it from 1, `section` says whether its full section goes in (as the
// page's WritesSections() says), `page` whether it is a page of its own (WritesPages()) and
// `date` is the page's Date().
std::string RunRecord(const PredictionResult& r, long long run, bool section,
                      const std::string& date, bool page = false);
// The same for a run that failed (a file that cannot be read or used), with its message.
std::string ErrorRecord(const std::string& plant, const std::string& soil,
                        const std::string& climate, const std::string& message, long long run,
                        bool section, bool page = false);

// Where the bytes of a page go, in order.
using PageSink = std::function<void(std::string_view)>;

// The page of a batch: the overview (an index of small multiples, plants by climates, one grid
// per soil, with a period axis and each run's sowing window; the table of runs sorted by best
// OVLR, the runs without a rating after them), then the runs' sections when asked for. The page
// keeps a small fixed-size summary of each run and spills the sections to an unnamed temporary
// file as they come, so that its memory does not grow with the sections however large the batch.
class BatchPage {
  public:
    BatchPage(PageOptions options, std::size_t totalRuns);
    ~BatchPage();
    BatchPage(const BatchPage&) = delete;
    BatchPage& operator=(const BatchPage&) = delete;
    BatchPage(BatchPage&& other) noexcept;

    // The next run, numbered after the runs before it.
    void Add(const PredictionResult& r);
    void AddError(const std::string& plant, const std::string& soil, const std::string& climate,
                  const std::string& message);
    // Records of consecutive runs, as RunRecord and ErrorRecord make them; std::invalid_argument
    // when the bytes are not whole records.
    void AddRecords(std::string_view records);

    bool WritesSections() const { return sections_; }
    bool WritesPages() const { return pages_; }
    const std::string& Date() const { return date_; }
    std::size_t Runs() const { return runs_.size(); }

    // Writes the page to `sink` a block at a time.
    void Write(const PageSink& sink) const;
    void Write(std::ostream& out) const;
    std::string Render() const;

    // What the page keeps of a run.
    struct Brief {
        std::uint32_t plant = 0, soil = 0, climate = 0;  // indices into the names
        std::uint32_t labels = 0;                        // index into the label sets
        std::uint32_t error = 0;                         // 1 + index into the errors; 0: none
        RunEnd end = RunEnd::Complete;
        std::uint8_t kind = 0;  // climate kind
        bool perennial = false;
        std::uint16_t ranOut = 0, died = 0;  // start j sets bit j - 1
        Periods<std::int16_t> ovlr{};
        float firstLgs = 0;  // the LGS of the window's first start
        bool Rated() const { return error == 0 && end == RunEnd::Complete && !perennial; }
    };

  private:
    std::string date_;
    bool sections_;
    bool pages_;
    std::string pagesDir_, pagesLink_;
    std::vector<Brief> runs_;
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t> nameIndex_;
    std::vector<Periods<std::string>> labelSets_;
    std::map<Periods<std::string>, std::uint32_t> labelIndex_;
    std::vector<std::string> errors_;
    std::FILE* spill_ = nullptr;  // the sections, in run order
    std::string spillInMemory_;   // where no temporary file could be made

    std::uint32_t NameOf(const std::string& name);
    void Keep(RunSummary&& run);
    render::SowingWindow SowingWindowFor(const Brief& b) const;
    const Periods<std::string>& LabelsOf(const Brief& b) const { return labelSets_[b.labels]; }

    // Where the index and the table link a run to: its section, its page, or its row.
    std::string LinkOf(std::size_t index) const;
    void WritePage(std::size_t index, const std::string& page) const;
    void WriteIndex(std::string& out, const PageSink& sink) const;
    void WriteTable(std::string& out, const PageSink& sink) const;
};

}  // namespace tav::html
