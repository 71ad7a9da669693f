#include "tav/render/html/html_report.h"

#include "common/clock.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/page_frame.h"
#include "tav/render/html/run_section.h"

namespace tav::html {

namespace {

std::string PageDate(const PageOptions& options) {
    return options.date.empty() ? dayMonthYear(systemClock().date()) : options.date;
}

}  // namespace

std::optional<SectionPolicy> ParseSectionPolicy(std::string_view text) {
    if (text == "auto") return SectionPolicy::Auto;
    if (text == "all") return SectionPolicy::All;
    if (text == "none") return SectionPolicy::None;
    return std::nullopt;
}

std::string RenderPredictionPage(const PredictionResult& r, const PageOptions& options) {
    const std::string date = PageDate(options);
    std::string out;
    OpenPage(out, "Prediction: " + RunTitle(r.plantName, r.soilName, r.climateName));
    out +=
        "<header class=\"page\"><h1>Prediction of plant performance</h1>\n<p "
        "class=\"generated\">Made on " +
        Escape(date) + ".</p></header>\n";
    WriteRunSection(out, r, 0, date);
    ClosePage(out);
    return out;
}

BatchPage::BatchPage(PageOptions options, std::size_t totalRuns)
    : date_(PageDate(options)),
      sections_(options.sections == SectionPolicy::All ||
                (options.sections == SectionPolicy::Auto && totalRuns <= kLargeBatchRuns)) {
    runs_.reserve(totalRuns);
}

void BatchPage::add(const PredictionResult& r) {
    Run run;
    run.number = static_cast<int>(runs_.size()) + 1;
    run.plant = Trim(r.plantName);
    run.soil = Trim(r.soilName);
    run.climate = Trim(r.climateName);
    run.stop = r.stop;
    run.perennial = r.perennial;
    run.lgs = r.lgs;
    run.ovlr = r.ovlr;
    for (std::size_t i = 0; i < 12; ++i) {
        const std::string_view label = Trim(r.periodLabels[i]);
        run.labels[i] = label.empty() ? std::to_string(i + 1) : std::string(label);
    }
    run.best = BestStartOf(r);
    if (sections_) WriteRunSection(run.section, r, run.number, date_);
    runs_.push_back(std::move(run));
}

void BatchPage::addError(const std::string& plant, const std::string& soil,
                         const std::string& climate, const std::string& message) {
    Run run;
    run.number = static_cast<int>(runs_.size()) + 1;
    run.plant = Trim(plant);
    run.soil = Trim(soil);
    run.climate = Trim(climate);
    run.error = message.empty() ? "error" : message;
    for (std::size_t i = 0; i < 12; ++i) run.labels[i] = std::to_string(i + 1);
    if (sections_) {
        const std::string id = "run-" + std::to_string(run.number);
        run.section = "<section class=\"run\" id=\"" + id +
                      "\">\n<header class=\"run-head\"><h2>Run " + std::to_string(run.number) +
                      ": " + Escape(RunTitle(run.plant, run.soil, run.climate)) +
                      "</h2></header>\n<section class=\"warnings\" id=\"" + id +
                      "-warnings\"><h3>Warnings</h3>\n<ul><li class=\"stop\">The run failed: " +
                      Escape(run.error) + "</li></ul>\n</section>\n</section>\n";
    }
    runs_.push_back(std::move(run));
}

std::string BatchPage::render() const {
    std::string out;
    OpenPage(out, "Batch of " + std::to_string(runs_.size()) + " predictions");
    out += "<header class=\"page\"><h1>Batch of " + std::to_string(runs_.size()) +
           " predictions</h1>\n<p class=\"generated\">Made on " + Escape(date_) + ".</p>";
    if (!sections_ && !runs_.empty()) {
        out +=
            "\n<p class=\"note\">The full section of each run (LR calendar, seasons, water "
            "balance, development units, soil) is left out of this page";
        out += runs_.size() > kLargeBatchRuns
                   ? " because the batch has more than " + std::to_string(kLargeBatchRuns) +
                         " runs; ask for it with --html-sections all."
                   : "; ask for it with --html-sections all.";
        out += "</p>";
    }
    out += "</header>\n";
    writeIndex(out);
    writeTable(out);
    for (const Run& run : runs_) out += run.section;
    ClosePage(out);
    return out;
}

void BatchPage::write(std::ostream& out) const {
    out << render();
}

}  // namespace tav::html
