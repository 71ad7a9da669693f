// Everything PHASETAV holds during one run, from the start menu to the closing menu.
#pragma once

#include "formats/phase_reader.h"
#include "phasetav/phase_list.h"
#include "phasetav/sequence_analysis.h"

namespace tav {

struct PhasetavState {
    PhaseList list;             // the phase list of a fresh start
    PhaseData phases;           // PHASE.DAT as read on a resumed start
    SequenceAnalysis analysis;  // the sequence grid and the results of the 12 starts
};

}  // namespace tav
