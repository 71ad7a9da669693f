// The plant and climate files put into the engine's state.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "common/arith.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/plant_file.h"

namespace tav {

void ApplyPlant(EngineState& e, const ParsedPlant& plant) {
    int f = 0;
    for (const std::array<float, 30>& block : plant.blocks) {
        ++f;
        // A copy of a known size, made inline (std::copy calls the library for each block).
        std::memcpy(e.T[static_cast<std::size_t>(f)].data() + 1, block.data(), sizeof block);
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

// True when every whole-number item's value rounds to a 16-bit integer (FitsInt16). Every value
// is tested, without stopping at the first that does not fit, so that the loop runs on vectors.
bool WholeNumberItemsFit(const ClimateInput& climate) {
    bool fit = true;
    for (std::size_t item : kWholeItems)
        for (float v : climate.items[item]) fit &= FitsInt16(v);
    return fit;
}

// One item's values into their period slots 1 to 12, by ToInt16 of values that fit (FitsInt16):
// for them adding and taking away 1.5 x 2^52 is ToInt16's own rounding, without its range test,
// so that the loop runs on vectors.
void RoundFittingItem(PeriodInts& to, const Periods<float>& from) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 x 2^52
    for (std::size_t i = 0; i < from.size(); ++i)
        to[i + 1] = static_cast<int16_t>((double(from[i]) + kShift) - kShift);
}

// The same for any values (ToInt16 saturates and gives 0 for NaN).
void RoundAnyItem(PeriodInts& to, const Periods<float>& from) {
    for (std::size_t i = 0; i < from.size(); ++i) to[i + 1] = ToInt16(from[i]);
}

// The whole-number items into the run's climate inputs, each by `round`.
template <void (*round)(PeriodInts&, const Periods<float>&)>
void RoundWholeItems(EngineState& e, const ClimateInput& climate) {
    const auto& c = climate.items;
    round(e.rain, c[0]);
    round(e.evap, c[1]);
    round(e.irrig, c[2]);
    round(e.fl, c[3]);
    round(e.tmax, c[6]);
    round(e.tmin, c[7]);
    round(e.tlowest, c[8]);
    round(e.windav, c[9]);
    round(e.windex, c[10]);
}

}  // namespace

void ApplyClimateInput(EngineState& e, const ClimateInput& climate) {
    e.climateSiteName = climate.siteName;
    e.periodLabelsRead = true;
    e.periodLabels = climate.periodLabels;
    // The check is made in one pass over the values; the full one, which names the value that
    // does not fit and raises the error, only when one does not.
    const bool fit = WholeNumberItemsFit(climate);
    if (!fit) CheckWholeNumberItems(climate);
    if (fit)
        RoundWholeItems<RoundFittingItem>(e, climate);
    else
        RoundWholeItems<RoundAnyItem>(e, climate);
    const auto& c = climate.items;
    for (int p = 1; p <= 12; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        e.daylength[p] = c[4][i];
        e.solar[p] = c[5][i];
    }
}

}  // namespace tav
