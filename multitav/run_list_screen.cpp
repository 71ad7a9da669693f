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
bool NextScreenful(Console& screen) {
    const std::string answer =
        screen.InputText("-- ENTER: next screen of the list.   S and ENTER: to the question --");
    screen.Clear();
    const std::string a = WithoutBlanksAround(answer);
    return a.empty() || (a[0] != 's' && a[0] != 'S');
}

}  // namespace

void ShowRunList(Console& screen, const ChainContext& context, const MultitavState& state) {
    const RunLists& lists = state.lists;
    screen.Clear();
    screen.Print(kRule).EndLine();
    screen.EndLine();
    screen.Print("Plant files = ").Integer(static_cast<int>(lists.plants.size())).Zone();
    screen.Print("Soil files = ").Integer(static_cast<int>(lists.soils.size())).Zone();
    screen.Print("Climate files = ").Integer(static_cast<int>(lists.climates.size())).EndLine();
    screen.Print(kRule).EndLine();

    // The lines are gathered while they are shown and each file is then written in one step
    // (a work file renamed into place), so that neither is ever seen half-written. After a
    // failure no run list is left for TAV to pick up later; the batch output file keeps what it
    // held before.
    // A long list pauses at each full screen when a person types the answers; scripted answers
    // never meet the pause.
    StringOut list("\r\n");
    const bool paged = !screen.Scripted();
    bool showing = true;
    ForEachRun(lists,
               [&](const std::string& plant, const std::string& soil, const std::string& climate) {
                   if (showing && paged && screen.Row() >= kScreenRows)
                       showing = NextScreenful(screen);
                   if (showing)
                       screen.Print(plant).Tab(29).Print(soil).Tab(57).Print(climate).EndLine();
                   WriteRunListLine(list, plant, soil, climate);
               });
    // The context TAV will be handed is written before the batch output file is replaced, so a
    // context that cannot be written leaves the earlier batch output file as it was.
    try {
        WriteFileAtomically(kRunListFile, list.Text());
        if (state.output == OutputChoice::File) {
            SaveContextFile(kContextFileName, context);
            WriteFileAtomically(context.permanentOutputFile, list.Text());
        }
    } catch (const FatalError&) {
        RemoveFile(kRunListFile);
        if (state.output == OutputChoice::File) RemoveFile(kContextFileName);
        throw;
    }
    // The counts have scrolled away when the list is long: repeat the total under the list.
    screen
        .Print("Runs in this batch: " + std::to_string(RunCount(lists)) +
               (showing ? " (one for each line above)" : " (one for each line of the list)"))
        .EndLine();
}

void WithdrawHandOver(const MultitavState& state) {
    if (state.output == OutputChoice::File) RemoveFile(kContextFileName);
}

bool ConfirmRunList(Console& screen) {
    screen.Print(kRule).EndLine();
    for (;;) {
        int x = MenuNumber(screen.InputNumber("  Is this correct (1,0)?   "));
        screen.Print(kRule).EndLine();
        if (x == 0) return false;
        if (x == 1) break;
    }
    screen.EndLine();
    screen.Print("    Attaching TAV now.   Please wait.").EndLine();
    screen.EndLine();
    return true;
}

}  // namespace tav
