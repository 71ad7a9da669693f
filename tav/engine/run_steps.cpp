#include "tav/engine/run_steps.h"

#include "tav/engine/climate_page.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction_page.h"
#include "tav/engine/soil.h"

namespace tav {

RunEnd RunSteps(EngineState& e, RunContext& run, const ClimateInput* climate) {
    ReadPlantFile(e, run.plantPath, run.context.reportMode, run.report);

    ReadSoilFile(e, run);
    const SoilOutcome soil = RateSoilFactors(e, run);
    if (soil == SoilOutcome::NoSoilHorizons) return RunEnd::NoSoilHorizons;
    if (soil == SoilOutcome::TextureTooHard) return RunEnd::SoilTooHard;

    if (climate) {
        e.climateSiteName.clear();
        ApplyClimateInput(e, run.context, *climate);
    } else {
        ReadClimateFile(e, run);
    }
    PrintClimateInputs(e, run);
    PrintLrCalendar(e, run);
    // A soil quality pass found the texture too hard for roots.
    if (e.soilStopFlag != 0) return RunEnd::QualityTooHard;
    FindGlrs(e, run);
    if (e.sumdu != 9999) FindSeasons(e, run);
    PrintOutcome(e, run);
    return RunEnd::Complete;
}

void EndOfRunReset(EngineState& e) {
    e.qf = 0;
    e.climatePassFlag = false;
    e.soilPassFlag = false;
}

}  // namespace tav
