#include "multitav/run_list_screen.h"

#include <string>

#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "common/typed_name.h"
#include "formats/context_file.h"

namespace tav {

namespace {

const std::string kRule(73, '=');

// At the foot of a full screen of the list, when a person reads it at a terminal: true to show the
// next screenful, false to go straight to the question. The screen is cleared either way.
bool nextScreenful(Console& screen) {
    const std::string answer =
        screen.inputText("-- ENTER: next screen of the list.   S and ENTER: to the question --");
    screen.clear();
    const std::string a = withoutBlanksAround(answer);
    return a.empty() || (a[0] != 's' && a[0] != 'S');
}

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
    // A long list pauses at each full screen when a person types the answers; scripted answers
    // never meet the pause.
    StringOut list("\r\n");
    const bool paged = !screen.scripted();
    bool showing = true;
    ForEachRun(lists,
               [&](const std::string& plant, const std::string& soil, const std::string& climate) {
                   if (showing && paged && screen.row() >= kScreenRows)
                       showing = nextScreenful(screen);
                   if (showing)
                       screen.print(plant).tab(29).print(soil).tab(57).print(climate).endLine();
                   WriteRunListLine(list, plant, soil, climate);
               });
    // The context TAV will be handed is written before the batch output file is replaced, so a
    // context that cannot be written leaves the earlier batch output file as it was.
    try {
        writeFileAtomically(kRunListFile, list.text());
        if (state.output == OutputChoice::File) {
            saveContextFile(kContextFileName, context);
            writeFileAtomically(context.permanentOutputFile, list.text());
        }
    } catch (const FatalError&) {
        removeFile(kRunListFile);
        if (state.output == OutputChoice::File) removeFile(kContextFileName);
        throw;
    }
    // The counts have scrolled away when the list is long: repeat the total under the list.
    screen
        .print("Runs in this batch: " + std::to_string(RunCount(lists)) +
               (showing ? " (one for each line above)" : " (one for each line of the list)"))
        .endLine();
}

void WithdrawHandOver(const MultitavState& state) {
    if (state.output == OutputChoice::File) removeFile(kContextFileName);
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
