#include "tav/engine/factors.h"

#include "common/errors.h"

namespace tav {

void LoadFactorNames(EngineState&) {
    throw FatalError("factors: not built yet");
}

int RatingAt(const EngineState&, int, float) {
    throw FatalError("factors: not built yet");
}

void EvaluateFactorCalendar(EngineState&, RunContext&, int) {
    throw FatalError("factors: not built yet");
}

void PrintLrCell(const EngineState&, TextOut&, int, int) {
    throw FatalError("factors: not built yet");
}

}  // namespace tav
