/*
 * Puts the report of one run together by calling the section writers in page order, and ends it
 * where the run ended. It computes nothing, so the run's steps must be done first.
 */
#include "tav/render/text/run_report.h"

#include "tav/render/text/climate_section.h"
#include "tav/render/text/plant_section.h"
#include "tav/render/text/prediction_section.h"
#include "tav/render/text/soil_section.h"

namespace tav {

void WriteRunReport(const EngineState& e, const RunContext& run, const ParsedPlant& plant,
                    RunEnd end) {
    const std::string& mode = run.context.reportMode;
    WritePlantSection(e, plant, mode, run.report);
    if (end == RunEnd::NoSoilHorizons || end == RunEnd::SoilTooHard) {
        WriteSoilStop(run, end == RunEnd::NoSoilHorizons ? SoilOutcome::NoSoilHorizons
                                                         : SoilOutcome::TextureTooHard);
        return;
    }
    if (mode == "SOIL" || mode == "FULL") WriteSoilSection(e, run);
    WriteClimatePage(e, run);
    WriteLrCalendar(e, run, end == RunEnd::QualityTooHard);
    // The LR calendar has already written the stop text, and no GLRs or seasons follow it.
    if (end == RunEnd::QualityTooHard) return;
    WriteGlrs(e, run);
    WriteOutcome(e, run);
}

}  // namespace tav
