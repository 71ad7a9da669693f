#include "tav/engine/climate_page.h"

#include "common/errors.h"

namespace tav {

void ReadClimateFile(EngineState&, RunContext&) {
    throw FatalError("climate_page: not built yet");
}

void PrintClimateInputs(EngineState&, RunContext&) {
    throw FatalError("climate_page: not built yet");
}

}  // namespace tav
