/*
 * Assembles complete pages for one prediction or for a batch. In a batch, each run is first
 * reduced to a record of bytes and then parsed into the page's list by addRecords; add and
 * addError take the same route, so runs added directly and runs recorded on other threads end up
 * alike. Rendering writes the header, the index, the table and the stored sections in that order.
 * The date and the choice to write sections are fixed at construction, and records made elsewhere
 * have to be given the same two values.
 */
#include "tav/render/html/html_report.h"

#include <stdexcept>

#include "common/clock.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/page_frame.h"
#include "tav/render/html/run_section.h"

namespace tav::html {

std::string PageDate(const PageOptions& options) {
    return options.date.empty() ? dayMonthYear(systemClock().date()) : options.date;
}

std::optional<SectionPolicy> ParseSectionPolicy(std::string_view text) {
    if (text == "auto") return SectionPolicy::Auto;
    if (text == "all") return SectionPolicy::All;
    if (text == "none") return SectionPolicy::None;
    return std::nullopt;
}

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

// The date is settled once, so a batch that runs past midnight still shows a single date. Auto
// goes by the announced total, not by the runs added later: 300 runs get sections, 301 do not.
BatchPage::BatchPage(PageOptions options, std::size_t totalRuns)
    : date_(PageDate(options)),
      sections_(options.sections == SectionPolicy::All ||
                (options.sections == SectionPolicy::Auto && totalRuns <= kLargeBatchRuns)) {
    runs_.reserve(totalRuns);
}

// Names are trimmed and converted to UTF-8 here, once; later steps only escape them. The section
// is rendered now and carried as finished HTML, so the page needs no PredictionResult afterwards.
std::string RunRecord(const PredictionResult& r, long long run, bool section,
                      const std::string& date) {
    RunSummary s;
    s.number = run;
    s.plant = FileText(Trim(r.plantName));
    s.soil = FileText(Trim(r.soilName));
    s.climate = FileText(Trim(r.climateName));
    s.stop = r.stop;
    s.perennial = r.perennial;
    s.lgs = r.lgs;
    s.ovlr = r.ovlr;
    for (std::size_t i = 0; i < 12; ++i) {
        const std::string_view label = Trim(r.periodLabels[i]);
        // No label is left blank, since the table uses them as column heads: a blank fourth label
        // becomes "4".
        s.labels[i] = label.empty() ? std::to_string(i + 1) : FileText(label);
    }
    s.best = BestStartOf(r);
    if (section) WriteRunSection(s.section, r, static_cast<int>(run), date);
    std::string out;
    AppendRecord(out, s);
    return out;
}

std::string ErrorRecord(const std::string& plant, const std::string& soil,
                        const std::string& climate, const std::string& message, long long run,
                        bool section) {
    RunSummary s;
    s.number = run;
    s.plant = FileText(Trim(plant));
    s.soil = FileText(Trim(soil));
    s.climate = FileText(Trim(climate));
    // An empty error is what marks a run as successful, so a failure without a message still needs
    // some text.
    s.error = message.empty() ? "error" : FileText(message);
    for (std::size_t i = 0; i < 12; ++i) s.labels[i] = std::to_string(i + 1);
    if (section) {
        const std::string id = "run-" + std::to_string(run);
        // The summary's texts have already been through FileText, so they are only escaped here.
        // Converting them again would encode each non-ASCII character twice.
        s.section = "<section class=\"run\" id=\"" + id +
                    "\">\n<header class=\"run-head\"><h2>Run " + std::to_string(run) + ": " +
                    Escape(RunTitle(s.plant, s.soil, s.climate)) +
                    "</h2></header>\n<section class=\"warnings\" id=\"" + id +
                    "-warnings\"><h3>Warnings</h3>\n<ul><li class=\"stop\">The run failed: " +
                    Escape(s.error) + "</li></ul>\n</section>\n</section>\n";
    }
    std::string out;
    AppendRecord(out, s);
    return out;
}

void BatchPage::add(const PredictionResult& r) {
    // The number is taken from the size before the run is appended, so the first run is 1.
    addRecords(RunRecord(r, static_cast<long long>(runs_.size()) + 1, sections_, date_));
}

void BatchPage::addError(const std::string& plant, const std::string& soil,
                         const std::string& climate, const std::string& message) {
    addRecords(ErrorRecord(plant, soil, climate, message, static_cast<long long>(runs_.size()) + 1,
                           sections_));
}

void BatchPage::addRecords(std::string_view records) {
    std::size_t at = 0;
    while (at < records.size()) {
        RunSummary run;
        // A bad record leaves `at` at its own start, which the message reports. Runs read before
        // it have already joined the page.
        if (!ReadRecord(records, at, run)) {
            throw std::invalid_argument("not a record of a batch page at byte " +
                                        std::to_string(at));
        }
        runs_.push_back(std::move(run));
    }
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
        // The size is given as the reason only above 300 runs; a batch of 20 under
        // SectionPolicy::None gets just the hint.
        out += runs_.size() > kLargeBatchRuns
                   ? " because the batch has more than " + std::to_string(kLargeBatchRuns) +
                         " runs; ask for it with --html-sections all."
                   : "; ask for it with --html-sections all.";
        out += "</p>";
    }
    out += "</header>\n";
    writeIndex(out);
    writeTable(out);
    // Sections follow run order, not the table's sorting. They are already HTML and must not be
    // escaped again; a run recorded without one adds nothing.
    for (const RunSummary& run : runs_) out += run.section;
    ClosePage(out);
    return out;
}

void BatchPage::write(std::ostream& out) const {
    out << render();
}

}  // namespace tav::html
