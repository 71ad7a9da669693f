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

using ClimateItemValues = std::array<Periods<float>, 11>;

// The whole-number items, 1 to 4 and 7 to 11, by index.
constexpr std::size_t kWholeItems[] = {0, 1, 2, 3, 6, 7, 8, 9, 10};

// True when every whole-number item's value rounds to a 16-bit integer (fitsInt16).
bool wholeNumberItemsFit(const ClimateInput& climate) {
    bool fit = true;
    for (std::size_t item : kWholeItems)
        for (float v : climate.items[item]) fit = fit && fitsInt16(v);
    return fit;
}

// toInt16 of a value that fits (fitsInt16): below 2^51 in magnitude, adding and taking away
// 1.5 x 2^52 rounds a double to a whole number by the addition's own rounding (nearest, halves
// to even) whatever its sign, and the result lies within the 16-bit range.
int16_t fittingToInt16(float v) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
    return static_cast<int16_t>((double(v) + kShift) - kShift);
}

template <int16_t (*Round)(float)>
void applyWholeItems(EngineState& e, const ClimateItemValues& c) {
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        e.rain[p] = Round(c[0][i]);
        e.evap[p] = Round(c[1][i]);
        e.irrig[p] = Round(c[2][i]);
        e.fl[p] = Round(c[3][i]);
        e.tmax[p] = Round(c[6][i]);
        e.tmin[p] = Round(c[7][i]);
        e.tlowest[p] = Round(c[8][i]);
        e.windav[p] = Round(c[9][i]);
        e.windex[p] = Round(c[10][i]);
    }
}

int16_t anyToInt16(float v) {
    return toInt16(v);
}

}  // namespace

void ApplyClimateInput(EngineState& e, const ClimateInput& climate) {
    e.climateSiteName = climate.siteName;
    e.periodLabelsRead = true;
    e.periodLabels = climate.periodLabels;
    // The check is made in one pass over the values; the full one names the value that does not
    // fit (and raises the error).
    const bool fit = wholeNumberItemsFit(climate);
    if (!fit) CheckWholeNumberItems(climate);
    const auto& c = climate.items;
    if (fit)
        applyWholeItems<fittingToInt16>(e, c);
    else
        applyWholeItems<anyToInt16>(e, c);
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        e.daylength[p] = c[4][i];
        e.solar[p] = c[5][i];
    }
}

}  // namespace tav
