#include "multitav/multitav.h"

#include "common/climate_kind.h"
#include "common/errors.h"
#include "multitav/file_lists.h"
#include "multitav/menus.h"
#include "multitav/run_list_screen.h"

namespace tav {

namespace {

// From the plant type to the confirmation; a rejected list starts again at the plant type with
// the report mode and output kept. False when the user quits a chooser.
bool ChooseAndConfirm(Console& screen, ChainContext& context, MultitavState& state) {
    for (;;) {
        PlantTypeMenu(screen, context, state);
        if (!ChooseFileList(screen, state.plantCatalogue, kPlantFilesStep, state.lists.plants))
            return false;
        if (!ChooseFileList(screen, kSoilCatalogue, kSoilFilesStep, state.lists.soils))
            return false;
        ClimateKindMenu(screen, context, state);
        if (!ChooseFileList(screen, state.climateCatalogue, kClimateFilesStep,
                            state.lists.climates))
            return false;
        ShowRunList(screen, context, state);
        bool confirmed = false;
        try {
            confirmed = ConfirmRunList(screen);
        } catch (...) {
            WithdrawHandOver(state);
            throw;
        }
        if (confirmed) return true;
        WithdrawHandOver(state);
    }
}

}  // namespace

void RunMultitav(Console& screen, ChainContext& context) {
    // A quit in a chooser starts again from here with every list dropped.
    for (;;) {
        MultitavState state;
        SetStartValues(context);
        ShowTitle(screen);
        OptionsMenu(screen, context);
        OutputMenu(screen, context, state);
        if (ChooseAndConfirm(screen, context, state)) throw ChainTo{"TAV"};
    }
}

}  // namespace tav
