// What the console shows while a run computes: each step's progress line at column 10, and the
// soil stop (a blank line, its message, three beeps and a pause of 3 s).
#pragma once

#include "common/console.h"
#include "tav/engine/run_observer.h"

namespace tav {

class ConsoleObserver : public RunObserver {
  public:
    explicit ConsoleObserver(Console& screen) : screen_(screen) {}
    void Progress(std::string_view line) override;
    void SoilStop(SoilOutcome stop) override;

  private:
    Console& screen_;
};

}  // namespace tav
