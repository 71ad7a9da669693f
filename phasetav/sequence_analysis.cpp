#include "phasetav/sequence_analysis.h"

#include "common/arith.h"

namespace tav {

void ResetAnalysis(SequenceAnalysis& a) {
    for (auto& start : a.grid)
        for (auto& phase : start) phase.fill(kNoValue);
    a.results.fill(SequenceResult{});
}

namespace {

// One start s; returns when the sequence is complete, the plant has died or a phase needed more
// than 20 steps.
void AnalyseStart(const PhaseData& data, bool monthlyAverage, float criticalPhase, int s,
                  SequenceAnalysis& a) {
    SequenceResult& res = a.results[s];
    const bool ranOutFlag = res.ranOut;
    res = SequenceResult{};
    res.ranOut = ranOutFlag;

    float running = 0;  // DU over all phases so far
    int pointer = s - 1;
    float remaining = 0;  // what is left of the current period
    float f = 1;
    for (int k = 1; k <= data.phaseCount; ++k) {
        const PhaseRecord& ph = data.records[k];
        const bool critical = static_cast<double>(k) == static_cast<double>(criticalPhase);
        float gathered = 0, lrSum = 0, length = 0;
        for (int step = 1;; ++step) {
            if (step > kMaxSteps) {
                res.tooLongPhase = k;
                return;
            }
            if (remaining == 0) remaining = 1;
            f = remaining;
            if (++pointer > kPeriods) pointer -= kPeriods;
            const int p = pointer;
            const int glr = ph.glr[p];
            if (glr == 9) {
                a.grid[s][k][p] = 9;
                if (critical) res.criticalLr = 9;
                res.overallLr = 9;
                res.lgs = Keep(double(res.lgs) + 1000.0);
                res.worstLr = 9;
                res.died = true;
                return;
            }
            const double du = ph.du[p];
            gathered = Keep(gathered + du * f);
            running = Keep(running + du * f);
            if (double(gathered) >= double(ph.sumdu)) {
                // The phase ends inside this period: keep only the part of f that it needed.
                // Here du * f > 0, because the DU gathered before this step was below SUMDU.
                const float excess = Keep(double(gathered) - ph.sumdu);
                f = Keep(((du * f - excess) / (du * f)) * f);
            }
            remaining = Keep(double(remaining) - f);
            float stepLr = Keep(double(glr) * f);
            a.grid[s][k][p] = static_cast<int16_t>(glr);
            if (double(stepLr) >= double(Kf(7.51))) {
                stepLr = 8;
                res.worstLr = 8;
            }
            length = Keep(double(length) + f);
            res.lgs = Keep(double(res.lgs) + f);
            lrSum = Keep(double(lrSum) + stepLr);
            res.lrSum = Keep(double(res.lrSum) + stepLr);
            if (!monthlyAverage && p == kPeriods && double(running) < double(data.totalSumdu))
                res.ranOut = true;
            if (double(gathered) >= double(ph.sumdu)) break;
        }
        // Phase end: the next phase begins in the rest of this period, if any is left.
        if (remaining > 0) --pointer;
        const float phaseLr = length > 0 ? Keep(double(lrSum) / length) : 0.0f;
        res.phaseLength[k] = length;
        res.phaseLr[k] = phaseLr;
        if (critical) res.criticalLr = phaseLr;
        if (res.worstLr < phaseLr) res.worstLr = phaseLr;
    }
}

}  // namespace

void AnalyseSequence(const PhaseData& data, bool monthlyAverage, float criticalPhase,
                     SequenceAnalysis& a) {
    for (int k = 1; k <= data.phaseCount; ++k)
        if (PhaseProblemOf(data.records[k]) != PhaseProblem::None) return;
    for (int s = 1; s <= kPeriods; ++s) AnalyseStart(data, monthlyAverage, criticalPhase, s, a);
}

int OverallLr(const SequenceResult& r) {
    if (r.overallLr == 9) return 9;
    if (!(r.lgs > 0)) return 0;
    return IntUp(double(r.lrSum) / r.lgs);
}

}  // namespace tav
