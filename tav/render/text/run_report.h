// The report of one run, written from the engine's state once the run's steps are done.
#pragma once

#include "tav/engine/plant_file.h"
#include "tav/engine/run_steps.h"
#include "tav/render/text/run_context.h"

namespace tav {

// Writes to run.report what TAV writes to the report file for a run whose steps ended with `end`,
// in the report mode of run.context: the plant section, the soil section or the soil stop, the
// climate page, the prediction page and the outcome. The header of a first run and the warning
// block are the caller's.
void WriteRunReport(const EngineState& e, const RunContext& run, const ParsedPlant& plant,
                    RunEnd end);

}  // namespace tav
