/*
 * Each function runs a computing step on the shared EngineState e, and all but one of them can
 * then write report text from it. Results pass from one step to the next through e, so the caller
 * has to keep the order of the run. A soil step returns its SoilOutcome for the caller to act on,
 * while some later steps read e.soilStopFlag instead.
 */
#include "tests/support/step_reports.h"

#include "tav/engine/climate_page.h"
#include "tav/engine/factors.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction_page.h"
#include "tav/engine/soil.h"
#include "tav/render/text/climate_section.h"
#include "tav/render/text/plant_section.h"
#include "tav/render/text/prediction_section.h"
#include "tav/render/text/soil_section.h"

namespace tav {

void ReadPlantFile(EngineState& e, const std::string& path, const std::string& reportMode,
                   TextOut& report) {
    const ParsedPlant plant = ParsePlantFile(path);
    ApplyPlant(e, plant);
    WritePlantSection(e, plant, reportMode, report);
}

SoilOutcome RateSoilFactors(EngineState& e, RunContext& run) {
    const SoilOutcome outcome = ComputeSoilRatings(e, run.Steps());
    // A stop is written in every report mode, the soil section only in "SOIL" and "FULL".
    if (outcome != SoilOutcome::Continue)
        WriteSoilStop(run, outcome);
    else if (run.context.reportMode == "SOIL" || run.context.reportMode == "FULL")
        WriteSoilSection(e, run);
    return outcome;
}

SoilOutcome RateSoilQuality(EngineState& e, RunContext& run, int qf) {
    const SoilOutcome outcome = ComputeSoilQuality(e, run.Steps(), qf);
    if (outcome != SoilOutcome::Continue) WriteSoilStop(run, outcome);
    return outcome;
}

void PrintClimateInputs(EngineState& e, RunContext& run) {
    ComputeClimatePage(e, run.Steps());
    WriteClimatePage(e, run);
}

void PrintLrCalendar(EngineState& e, RunContext& run) {
    ComputeLrCalendar(e, run.Steps());
    // The stop flag is handed to the writer, so the calendar is computed and written even when it
    // is set.
    WriteLrCalendar(e, run, e.soilStopFlag != 0);
}

void FindGlrs(EngineState& e, RunContext& run) {
    if (e.soilStopFlag) return;
    ComputeGlrs(e, run.Steps());
    WriteGlrs(e, run);
}

void FindSeasons(EngineState& e, RunContext& run) {
    ComputeSeasons(e, run.Steps());
}

void PrintOutcome(EngineState& e, RunContext& run) {
    if (e.soilStopFlag) return;
    FinishOutcome(e, run.Steps());
    WriteOutcome(e, run);
}

void EvaluateFactorCalendar(EngineState& e, RunContext& run, int f) {
    RateFactorCalendar(e, f);
    // The rating above has already run for every f; this skips only the printing of the twelve
    // cells.
    if (f < 1 || f > 25 || f == 12 || f == 13) return;
    for (int p = 1; p <= 12; ++p) PrintLrCell(e, run.report, f, p);
}

}  // namespace tav
