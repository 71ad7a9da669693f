// What a run lets its caller see while it computes: the progress lines of its steps and the soil
// stop. The engine calls these and shows nothing itself; the console program shows them on its
// screen, every other caller passes none (or this no-op default).
#pragma once

#include <string_view>

namespace tav {

// How the soil step ended.
enum class SoilOutcome { Continue, NoSoilHorizons, TextureTooHard };

class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // A step's progress line ("Entering CLIMATE sub-routines", ...).
    virtual void Progress(std::string_view) {}
    // The soil ratings (or the soil quality pass) stopped the run.
    virtual void SoilStop(SoilOutcome) {}
};

}  // namespace tav
