#include "tav/engine/prediction_page.h"

#include "common/errors.h"

namespace tav {

void PrintLrCalendar(EngineState&, RunContext&) {
    throw FatalError("prediction_page: not built yet");
}

void FindGlrs(EngineState&, RunContext&) {
    throw FatalError("prediction_page: not built yet");
}

void FindSeasons(EngineState&, RunContext&) {
    throw FatalError("prediction_page: not built yet");
}

void PrintOutcome(EngineState&, RunContext&) {
    throw FatalError("prediction_page: not built yet");
}

void ExtractLastLines(EngineState&, LineFile&, TextOut&, bool, bool) {
    throw FatalError("prediction_page: not built yet");
}

}  // namespace tav
