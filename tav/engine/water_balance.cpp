#include "tav/engine/water_balance.h"

#include "common/errors.h"

namespace tav {

void RunWaterBalance(EngineState&, const RunContext&) {
    throw FatalError("water_balance: not built yet");
}

}  // namespace tav
