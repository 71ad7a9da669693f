// The HTML pages of the command line: one self-contained file (inline SVG and CSS, no script,
// nothing fetched) for one prediction or for a batch.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tav/engine/prediction.h"
#include "tav/render/html/batch_record.h"
#include "tav/render/html/best_start.h"

namespace tav::html {

// Which runs of a batch get their full section (header, charts, tables, warnings) after the index
// and the table: Auto gives every run one up to kLargeBatchRuns runs and none above, so that a
// large batch's page stays quick to open; All and None do what they say.
enum class SectionPolicy { Auto, All, None };
inline constexpr std::size_t kLargeBatchRuns = 300;

// "auto", "all", "none"; nothing for any other text.
std::optional<SectionPolicy> ParseSectionPolicy(std::string_view text);

struct PageOptions {
    std::string date;  // shown in the headers; empty: today's date, "DD-MM-YYYY"
    SectionPolicy sections = SectionPolicy::Auto;
};

// The date a page shows: the options' date, or today's as "DD-MM-YYYY".
std::string PageDate(const PageOptions& options);

// The page of one prediction.
std::string RenderPredictionPage(const PredictionResult& r, const PageOptions& options = {});

// One run's part of a batch page, made where the run is made (any thread) and added to the page in
// run order: `run` numbers it from 1, `section` says whether its full section goes in (as the
// page's writesSections() says) and `date` is the page's date().
std::string RunRecord(const PredictionResult& r, long long run, bool section,
                      const std::string& date);
// The same for a run that failed (a file that cannot be read or used), with its message.
std::string ErrorRecord(const std::string& plant, const std::string& soil,
                        const std::string& climate, const std::string& message, long long run,
                        bool section);

// The page of a batch: an index of small multiples (plants by climates, one grid per soil), the
// table of runs sorted by best OVLR, then the runs' sections.
class BatchPage {
  public:
    BatchPage(PageOptions options, std::size_t totalRuns);

    // The next run, numbered after the runs before it.
    void add(const PredictionResult& r);
    void addError(const std::string& plant, const std::string& soil, const std::string& climate,
                  const std::string& message);
    // Records of consecutive runs, as RunRecord and ErrorRecord make them; std::invalid_argument
    // when the bytes are not whole records.
    void addRecords(std::string_view records);

    bool writesSections() const { return sections_; }
    const std::string& date() const { return date_; }
    std::size_t runs() const { return runs_.size(); }

    void write(std::ostream& out) const;
    std::string render() const;

  private:
    std::string date_;
    bool sections_;
    std::vector<RunSummary> runs_;

    void writeIndex(std::string& out) const;
    void writeTable(std::string& out) const;
};

}  // namespace tav::html
