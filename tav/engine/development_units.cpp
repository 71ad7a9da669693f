#include "tav/engine/development_units.h"

#include "common/errors.h"

namespace tav {

void RunDevelopmentUnits(EngineState&, RunContext&) {
    throw FatalError("development_units: not built yet");
}

void RunDevelopmentQuality(EngineState&, RunContext&) {
    throw FatalError("development_units: not built yet");
}

}  // namespace tav
