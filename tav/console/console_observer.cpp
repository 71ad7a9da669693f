#include "tav/console/console_observer.h"

#include "tav/engine/soil.h"

namespace tav {

void ConsoleObserver::progress(std::string_view line) {
    screen_.tab(10).print(line).endLine();
}

void ConsoleObserver::soilStop(SoilOutcome stop) {
    screen_.endLine();
    screen_.tab(10).print(soilStopMessage(stop)).endLine();
    for (int i = 0; i < 3; ++i) screen_.beep();
    screen_.pause(3);
}

}  // namespace tav
