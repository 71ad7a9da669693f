#include "tav/engine/soil.h"

#include "common/errors.h"

namespace tav {

void ReadSoilFile(EngineState&, RunContext&) {
    throw FatalError("soil: not built yet");
}

SoilOutcome RateSoilFactors(EngineState&, RunContext&) {
    throw FatalError("soil: not built yet");
}

SoilOutcome RateSoilQuality(EngineState&, RunContext&, int) {
    throw FatalError("soil: not built yet");
}

}  // namespace tav
