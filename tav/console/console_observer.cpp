/*
 * Writes what a computing run reports to the console screen it was given, which must outlive the
 * observer.
 */
#include "tav/console/console_observer.h"

#include "tav/engine/soil.h"

namespace tav {

void ConsoleObserver::Progress(std::string_view line) {
    screen_.Tab(10).Print(line).EndLine();
}

void ConsoleObserver::SoilStop(SoilOutcome stop) {
    screen_.EndLine();
    screen_.Tab(10).Print(SoilStopMessage(stop)).EndLine();
    for (int i = 0; i < 3; ++i) screen_.Beep();
    screen_.Pause(3);
}

}  // namespace tav
