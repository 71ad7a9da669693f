/*
 * Puts the steps of a run in their fixed order, each working on the EngineState the one before
 * left. ComputeRun joins the plant and soil half to the climate half, and a soil stop returns
 * between them.
 */
#include "tav/engine/run_steps.h"

#include "tav/engine/climate_page.h"
#include "tav/engine/prediction_page.h"

namespace tav {

RunEnd ComputeRun(EngineState& e, const StepContext& sc, const ParsedPlant& plant,
                  const ParsedSoil& soil, const ClimateSource& climate) {
    const RunEnd rated = ComputePlantAndSoil(e, sc, plant, soil);
    if (rated != RunEnd::Complete) return rated;
    return ComputeFromClimate(e, sc, climate);
}

RunEnd ComputePlantAndSoil(EngineState& e, const StepContext& sc, const ParsedPlant& plant,
                           const ParsedSoil& soil) {
    // Drops what an earlier run on this state left behind, before a plant or soil failure can end
    // this one.
    e.periodLabelsRead = false;
    e.phaseLines.clear();
    ApplyPlant(e, plant);
    ApplySoil(e, soil, sc);
    const SoilOutcome rated = ComputeSoilRatings(e, sc);
    if (rated == SoilOutcome::NoSoilHorizons) return RunEnd::NoSoilHorizons;
    if (rated == SoilOutcome::TextureTooHard) return RunEnd::SoilTooHard;
    return RunEnd::Complete;
}

RunEnd ComputeFromClimate(EngineState& e, const StepContext& sc, const ClimateSource& climate) {
    // Raised only here, so plant and soil failures and soil stops come ahead of an unreadable
    // climate.
    if (climate.error) std::rethrow_exception(climate.error);
    if (climate.input)
        ApplyClimateInput(e, *climate.input);
    else
        ApplyClimateInput(e, LoadClimateInput(std::string(sc.climatePath)));
    ComputeClimatePage(e, sc);
    ComputeLrCalendar(e, sc);
    // A soil quality pass found the texture too hard for roots.
    if (e.soilStopFlag != 0) return RunEnd::QualityTooHard;
    ComputeGlrs(e, sc);
    // SUMDU 9999 marks a perennial, so no seasons are computed and no LGS line is kept.
    if (e.sumdu != 9999) ComputeSeasons(e, sc);
    FinishOutcome(e, sc);
    return RunEnd::Complete;
}

void EndOfRunReset(EngineState& e) {
    e.qf = 0;
    e.climatePassFlag = false;
    e.soilPassFlag = false;
}

}  // namespace tav
