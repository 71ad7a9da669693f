// The plant and climate files put into the engine's state.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/arith.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/plant_file.h"

namespace tav {

void ApplyPlant(EngineState& e, const ParsedPlant& plant) {
    int f = 0;
    for (const std::array<float, 30>& block : plant.blocks) {
        ++f;
        std::copy(block.begin(), block.end(), e.T[static_cast<std::size_t>(f)].begin() + 1);
    }
    if (plant.error) std::rethrow_exception(plant.error);

    // Key values.
    e.nld = e.T[4][21];
    // Without a block 4 of its own the plant keeps the earlier NLD, which has no line here.
    e.nldLine = plant.nldLine;
    e.potentialRootingDepth = e.T[4][22];
    e.nominatedHeight = e.T[15][22];
    e.crdrdep = e.T[20][21];
    e.optdu = e.T[18][21] == 0 ? 50.0f : e.T[18][21];
    e.sumdu = e.T[18][23];
    e.petcf = e.T[19][21];
    e.qf = e.T[23][27];
}

namespace {

// The whole-number items, 1 to 4 and 7 to 11, by index.
constexpr std::size_t kWholeItems[] = {0, 1, 2, 3, 6, 7, 8, 9, 10};

// True when every whole-number item's value rounds to a 16-bit integer (fitsInt16).
bool wholeNumberItemsFit(const ClimateInput& climate) {
    bool fit = true;
    for (std::size_t item : kWholeItems)
        for (float v : climate.items[item]) fit = fit && fitsInt16(v);
    return fit;
}

}  // namespace

void ApplyClimateInput(EngineState& e, const ClimateInput& climate) {
    e.climateSiteName = climate.siteName;
    e.periodLabelsRead = true;
    e.periodLabels = climate.periodLabels;
    // The check is made in one pass over the values; the full one, which names the value that
    // does not fit and raises the error, only when one does not.
    if (!wholeNumberItemsFit(climate)) CheckWholeNumberItems(climate);
    const auto& c = climate.items;
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        e.rain[p] = toInt16(c[0][i]);
        e.evap[p] = toInt16(c[1][i]);
        e.irrig[p] = toInt16(c[2][i]);
        e.fl[p] = toInt16(c[3][i]);
        e.tmax[p] = toInt16(c[6][i]);
        e.tmin[p] = toInt16(c[7][i]);
        e.tlowest[p] = toInt16(c[8][i]);
        e.windav[p] = toInt16(c[9][i]);
        e.windex[p] = toInt16(c[10][i]);
    }
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        e.daylength[p] = c[4][i];
        e.solar[p] = c[5][i];
    }
}

}  // namespace tav
