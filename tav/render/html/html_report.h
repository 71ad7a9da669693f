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

// The page of one prediction.
std::string RenderPredictionPage(const PredictionResult& r, const PageOptions& options = {});

// The page of a batch. Runs are added in run order (numbered from 1); the page keeps what its index
// and table need of each run and, when the run gets a section, the section's markup.
class BatchPage {
  public:
    BatchPage(PageOptions options, std::size_t totalRuns);

    void add(const PredictionResult& r);
    // A run that failed (a file that cannot be read or used): it keeps its place with its message.
    void addError(const std::string& plant, const std::string& soil, const std::string& climate,
                  const std::string& message);

    bool writesSections() const { return sections_; }
    std::size_t runs() const { return runs_.size(); }

    void write(std::ostream& out) const;
    std::string render() const;

  private:
    struct Run {
        int number = 0;
        std::string plant, soil, climate;
        std::string error;  // non-empty for a failed run
        RunStop stop = RunStop::None;
        bool perennial = false;
        Periods<float> lgs{};
        Periods<int16_t> ovlr{};
        Periods<std::string> labels;
        BestStart best;
        std::string section;  // the run's section, when sections are written
    };
    std::string date_;
    bool sections_;
    std::vector<Run> runs_;

    void writeIndex(std::string& out) const;
    void writeTable(std::string& out) const;
};

}  // namespace tav::html
