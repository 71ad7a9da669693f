#include "multitav/run_list_screen.h"

#include <optional>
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

    // Only files that this step opened are removed after a failure.
    bool runListOpened = false, batchOutputOpened = false;
    try {
        FileOut runList(kRunListFile, FileOut::Mode::Write);
        runListOpened = true;
        std::optional<FileOut> batchOutput;
        if (state.output == OutputChoice::File) {
            batchOutput.emplace(context.permanentOutputFile, FileOut::Mode::Write);
            batchOutputOpened = true;
        }
        ForEachRun(lists, [&](const std::string& plant, const std::string& soil,
                              const std::string& climate) {
            screen.print(plant).tab(29).print(soil).tab(57).print(climate).endLine();
            WriteRunListLine(runList, plant, soil, climate);
            if (batchOutput) WriteRunListLine(*batchOutput, plant, soil, climate);
        });
        runList.close();
        if (batchOutput) batchOutput->close();
    } catch (const FatalError&) {
        if (runListOpened) removeFile(kRunListFile);
        if (batchOutputOpened) removeFile(context.permanentOutputFile);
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
