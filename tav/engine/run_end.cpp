/*
 * Maps a RunEnd to fixed texts for why and where a run stopped. Neither switch has a default, so a
 * compiler can warn when a new value lacks its case; Complete gives the empty text.
 */
#include "tav/engine/run_end.h"

namespace tav {

const char* StopText(RunEnd end) {
    switch (end) {
        case RunEnd::NoSoilHorizons:
            return "no soil horizons";
        case RunEnd::SoilTooHard:
        case RunEnd::QualityTooHard:
            return "texture too hard";
        case RunEnd::Complete:
            break;
    }
    return "";
}

const char* StopStageText(RunEnd end) {
    switch (end) {
        case RunEnd::NoSoilHorizons:
        case RunEnd::SoilTooHard:
            return "soil";
        case RunEnd::QualityTooHard:
            return "quality";
        case RunEnd::Complete:
            break;
    }
    return "";
}

}  // namespace tav
