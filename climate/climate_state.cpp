/*
 * Rebuilds the item labels from scratch, so repeated calls never duplicate them.
 */
#include "climate/climate_state.h"

namespace tav {

void LoadItemLabels(ClimateState& state) {
    state.itemLabels.clear();
    for (int i = 1; i <= kClimateItems; ++i) state.itemLabels.emplace_back(ClimateItemLabel(i));
}

}  // namespace tav
