/*
 * Appends one run's HTML to the caller's string: a header of facts, the charts that the run's end
 * allows, and a list of warnings. WriteRunSection builds one RunView and hands it to each writer,
 * so the element ids share one prefix. The value of r.end is the main switch: an early end gets a
 * stop paragraph, the soil chart and the warnings, while a complete run gets the calendar chart
 * and the rest. Since text is only appended, the order of the calls is the order on the page.
 */
#include "tav/render/html/run_section.h"

#include "tav/render/html/best_start.h"
#include "tav/render/html/factor_labels.h"
#include "tav/render/html/html_text.h"
#include "tav/render/html/lr_calendar_chart.h"
#include "tav/render/html/run_view.h"
#include "tav/render/html/season_chart.h"
#include "tav/render/html/soil_chart.h"
#include "tav/render/html/units_chart.h"
#include "tav/render/html/water_chart.h"

namespace tav::html {

namespace {

// Escapes both parts here, so callers pass raw text; a value escaped beforehand would be escaped
// twice.
void Fact(std::string& out, std::string_view term, std::string_view value) {
    out += "<div><dt>" + Escape(term) + "</dt><dd>" + Escape(value) + "</dd></div>";
}

// Writes two lists of facts, the names first and the plant's values second. A run number of 0
// leaves out the "Run n: " in front of the title.
void WriteHeader(std::string& out, const RunView& v, int run, const std::string& date) {
    const PredictionResult& r = v.result;
    const std::string title = RunTitle(v.plant, v.soil, v.climate);
    out += "<header class=\"run-head\"><h2>" +
           (run > 0 ? "Run " + std::to_string(run) + ": " : std::string()) + Escape(title) +
           "</h2>\n<dl class=\"facts\">";
    Fact(out, "Plant file", v.plant);
    Fact(out, "Soil file", v.soil);
    Fact(out, "Soil site", v.soilSite);
    Fact(out, "Climate file", v.climate);
    Fact(out, "Climate site", v.climateSite);
    // An empty text means the number is not a known kind; then the number stands alone, without
    // parentheses.
    const std::string kind = ClimateKindText(r.climateKind);
    Fact(out, "Climate kind",
         std::to_string(r.climateKind) + (kind.empty() ? std::string() : " (" + kind + ")"));
    if (!date.empty()) Fact(out, "Date", date);
    if (HasSeasons(r)) Fact(out, "Sowing window", BestStartText(v));
    // Needs a complete end as well, so a perennial run that stopped early does not get these
    // words.
    if (r.perennial && r.end == RunEnd::Complete) Fact(out, "Sowing window", kPerennialWords);
    out += "</dl>\n<dl class=\"facts plant\">";
    Fact(out, "SUMDU", FloatText(r.sumdu));
    Fact(out, "OPTDU (per week)", FloatText(r.optdu));
    Fact(out, "NLD (cm)", FloatText(r.nld));
    Fact(out, "Potential rooting depth (cm)", FloatText(r.potentialRootingDepth));
    Fact(out, "Nominated height (m)", FloatText(r.nominatedHeight));
    Fact(out, "CRDRDEP (cm)", FloatText(r.crdrdep));
    Fact(out, "PETCF", FloatText(r.petcf));
    // A factor of 2 prints "relationship 2"; 0 or less prints "bypassed".
    Fact(out, "Quality",
         r.qualityFactor > 0 ? "relationship " + std::to_string(r.qualityFactor) : "bypassed");
    out += "</dl>\n</header>\n";
}

// An early end takes precedence over the perennial notice, and the dummy relationships are listed
// only for a complete run. A complete perennial run therefore gets both its notice and the dummy
// entry, and the list has at least one item in every case.
void WriteWarnings(std::string& out, const RunView& v) {
    const PredictionResult& r = v.result;
    out += "<section class=\"warnings\" id=\"" + v.id + "-warnings\"><h3>Warnings</h3>\n<ul>";
    if (r.end != RunEnd::Complete) {
        out += "<li class=\"stop\">" + Escape(StopMessage(r.end)) + "</li>";
    } else if (r.perennial) {
        out +=
            "<li>Plant treated as perennial without growth phases. Analysis has ceased here "
            "(no growing seasons).</li>";
    }
    if (r.end == RunEnd::Complete) {
        if (r.dummyFactors.empty()) {
            out += "<li>No dummy relationships used.</li>";
        } else {
            out += "<li>Dummy relationships were used for the following:<ul>";
            for (int f : r.dummyFactors) out += "<li>" + Escape(FactorCatalogueText(f)) + "</li>";
            out += "</ul></li>";
        }
    }
    out += "</ul>\n</section>\n";
}

}  // namespace

std::string RunTitle(const std::string& plant, const std::string& soil,
                     const std::string& climate) {
    return std::string(Trim(plant)) + " \xC3\x97 " + std::string(Trim(soil)) + " \xC3\x97 " +
           std::string(Trim(climate));
}

// Returns string literals, so the pointer stays valid for good. The switch has no default, which
// lets a compiler warn when a new RunEnd value lacks a case; the return after it serves Complete.
const char* StopMessage(RunEnd end) {
    switch (end) {
        case RunEnd::NoSoilHorizons:
            return "No soil horizons. Ceasing here.";
        case RunEnd::SoilTooHard:
        case RunEnd::QualityTooHard:
            return "Texture too hard for root entry.  Ceasing here.";
        case RunEnd::Complete:
            break;
    }
    return "";
}

void WriteRunSection(std::string& out, const PredictionResult& r, int run,
                     const std::string& date) {
    // Run 3 gives the prefix "run-3". The view keeps a reference to r, so it must not outlive the
    // result.
    const RunView v(r, run > 0 ? "run-" + std::to_string(run) : std::string("run"));
    out += "<section class=\"run\" id=\"" + v.id + "\">\n";
    WriteHeader(out, v, run, date);
    if (r.end != RunEnd::Complete) {
        if (r.end == RunEnd::QualityTooHard) {
            // The soil quality pass stopped it: the climate page was complete, the GLRs were not.
            out += "<p class=\"stop\">The run stopped at the soil quality pass: " +
                   Escape(StopMessage(r.end)) + " No GLRs or seasons were made.</p>\n";
            WriteWaterChart(out, v);
            WriteUnitsChart(out, v);
        } else {
            out += "<p class=\"stop\">The run stopped at the soil: " + Escape(StopMessage(r.end)) +
                   " No climate ratings or seasons were made.</p>\n";
        }
        WriteSoilChart(out, v);
        WriteWarnings(out, v);
        out += "</section>\n";
        return;
    }
    WriteLrCalendarChart(out, v);
    if (r.perennial) {
        // Takes the id that WriteSeasonChart gives its figure, so only one of the two branches may
        // run or the page would hold the same id twice.
        out += "<p class=\"note\" id=\"" + v.id +
               "-seasons\">Plant treated as perennial without growth phases (SUMDU 9999): no "
               "growing seasons, LGS or OVLR.</p>\n";
    } else {
        WriteSeasonChart(out, v);
    }
    WriteWaterChart(out, v);
    WriteUnitsChart(out, v);
    WriteSoilChart(out, v);
    WriteWarnings(out, v);
    out += "</section>\n";
}

}  // namespace tav::html
