// Laying the phases end to end from every starting period: the sequence grid of limitation
// ratings and the result of each start.
#pragma once

#include <array>
#include <cstdint>

#include "formats/phase_reader.h"

namespace tav {

// A grid cell that no phase touched.
inline constexpr int16_t kNoValue = 9999;
// The most steps (whole or part periods) that one phase may take.
inline constexpr int kMaxSteps = 20;

struct SequenceResult {
    float lgs = 0;         // periods; 1000 added when the plant dies
    float lrSum = 0;       // sum of the step LRs of all phases
    float overallLr = 0;   // 9 when the plant dies; otherwise worked out by OverallLr()
    float criticalLr = 0;  // phase LR of the critical phase (9 if it died in it)
    float worstLr = 0;     // largest phase LR; at least 8 once a step LR was raised to 8
    bool ranOut = false;   // the climate data ended before the sequence was complete
    bool died = false;
    int tooLongPhase = 0;  // the phase that needed more than 20 steps (the start was given up)
    // Length (periods) and LR of each phase that came to its end, phases 1 to 6.
    std::array<float, kMaxPhases + 1> phaseLength{};
    std::array<float, kMaxPhases + 1> phaseLr{};
};

struct SequenceAnalysis {
    // grid[s][k][p]: GLR of period p in phase k for the start in period s, or kNoValue.
    std::array<std::array<std::array<int16_t, kPeriods + 1>, kMaxPhases + 1>, kPeriods + 1> grid;
    std::array<SequenceResult, kPeriods + 1> results{};  // starts 1 to 12
};

// Every grid cell to kNoValue, every result to its start value.
void ResetAnalysis(SequenceAnalysis& a);

// Runs the sequencing for the starts 1 to 12. Every phase of `data` must be usable
// (PhaseProblemOf() None): their SUMDUs are above 0, so no phase can divide by zero; otherwise
// nothing is done. With `monthlyAverage` (climate kind 2) the data never run out: the sequence
// wraps from period 12 to period 1 as with the other kinds, but the ran-out flag stays 0.
void AnalyseSequence(const PhaseData& data, bool monthlyAverage, float criticalPhase,
                     SequenceAnalysis& a);

// The overall LR of a start: 9 when the plant died, else INT(LR sum / LGS + 0.5) (0 for a start
// of no length).
int OverallLr(const SequenceResult& r);

}  // namespace tav
