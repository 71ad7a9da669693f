#include "multitav/run_list_screen.h"

#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"

namespace tav {

namespace {

const std::string kRule(73, '=');

}  // namespace

void ShowRunList(Console& screen, const ChainContext& context, const MultitavState& state) {
    const RunLists& lists = state.lists;
    screen.clear();
    screen.print(kRule).endLine();
    screen.endLine();
    screen.print("Plant files = ").integer(static_cast<int>(lists.plants.size())).zone();
    screen.print("Soil files = ").integer(static_cast<int>(lists.soils.size())).zone();
    screen.print("Climate files = ").integer(static_cast<int>(lists.climates.size())).endLine();
    screen.print(kRule).endLine();

    // The lines are gathered while they are shown and each file is then written in one step
    // (a work file renamed into place), so that neither is ever seen half-written. After a
    // failure no run list is left for TAV to pick up later; the batch output file keeps what it
    // held before.
    StringOut list("\r\n");
    ForEachRun(lists,
               [&](const std::string& plant, const std::string& soil, const std::string& climate) {
                   screen.print(plant).tab(29).print(soil).tab(57).print(climate).endLine();
                   WriteRunListLine(list, plant, soil, climate);
               });
    try {
        writeFileAtomically(kRunListFile, list.text());
        if (state.output == OutputChoice::File)
            writeFileAtomically(context.permanentOutputFile, list.text());
    } catch (const FatalError&) {
        removeFile(kRunListFile);
        throw;
    }
    // The counts have scrolled away when the list is long: repeat the total under the list.
    screen
        .print("Runs in this batch: " + std::to_string(RunCount(lists)) +
               " (one for each line above)")
        .endLine();
}

bool ConfirmRunList(Console& screen) {
    screen.print(kRule).endLine();
    for (;;) {
        int x = menuNumber(screen.inputNumber("  Is this correct (1,0)?   "));
        screen.print(kRule).endLine();
        if (x == 0) return false;
        if (x == 1) break;
    }
    screen.endLine();
    screen.print("    Attaching TAV now.   Please wait.").endLine();
    screen.endLine();
    return true;
}

}  // namespace tav
