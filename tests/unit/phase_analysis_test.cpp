#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "common/arith.h"
#include "phasetav/sequence_analysis.h"

namespace tav {
namespace {

// A phase with the same DU in every period and GLRs given period by period (the last one repeated).
PhaseRecord Phase(float du, std::initializer_list<int> glrs, float sumdu) {
    PhaseRecord r;
    r.hasDu = r.hasGlr = r.hasLgs = r.hasSum = true;
    std::vector<int> g(glrs);
    for (int p = 1; p <= kPeriods; ++p) {
        r.du[p] = du;
        r.glr[p] = static_cast<int16_t>(g[std::min<std::size_t>(p - 1, g.size() - 1)]);
    }
    r.sumdu = sumdu;
    return r;
}

PhaseData Sequence(std::initializer_list<PhaseRecord> phases) {
    PhaseData d;
    for (const PhaseRecord& r : phases) {
        d.records[++d.phaseCount] = r;
        d.totalSumdu = Keep(double(d.totalSumdu) + r.sumdu);
    }
    return d;
}

SequenceAnalysis Analyse(const PhaseData& d, int kind, float critical) {
    SequenceAnalysis a;
    ResetAnalysis(a);
    AnalyseSequence(d, kind == 2, critical, a);
    return a;
}

// Two phases: SUMDU 25 with DU 10 and GLR 2, then SUMDU 20 with DU 8 and GLR 4.
PhaseData WorkedExample() {
    return Sequence({Phase(10, {2}, 25), Phase(8, {4}, 20)});
}

// The cells of phase k for start s that are not kNoValue, as (period, GLR) pairs.
std::vector<std::pair<int, int>> Touched(const SequenceAnalysis& a, int s, int k) {
    std::vector<std::pair<int, int>> v;
    for (int p = 1; p <= kPeriods; ++p)
        if (a.grid[s][k][p] != kNoValue) v.emplace_back(p, a.grid[s][k][p]);
    return v;
}

using Cells = std::vector<std::pair<int, int>>;

TEST(PhaseAnalysis, WorkedExampleStartOne) {
    SequenceAnalysis a = Analyse(WorkedExample(), 1, 2);
    const SequenceResult& r = a.results[1];
    EXPECT_EQ(r.lgs, 5.0f);
    EXPECT_EQ(r.lrSum, 15.0f);
    EXPECT_EQ(OverallLr(r), 3);  // 15 / 5 + 0.5 = 3.5, rounded down
    EXPECT_EQ(r.criticalLr, 4.0f);
    EXPECT_EQ(r.worstLr, 4.0f);
    EXPECT_FALSE(r.ranOut);
    EXPECT_FALSE(r.died);
    // Phase 1: 1 + 1 + 0.5 periods, LR 5 / 2.5; phase 2: 0.5 + 1 + 1 periods, LR 10 / 2.5.
    EXPECT_EQ(r.phaseLength[1], 2.5f);
    EXPECT_EQ(r.phaseLr[1], 2.0f);
    EXPECT_EQ(r.phaseLength[2], 2.5f);
    EXPECT_EQ(r.phaseLr[2], 4.0f);
    // Phase 1 ends half-way through period 3, where phase 2 begins: both have a cell there.
    EXPECT_EQ(Touched(a, 1, 1), (Cells{{1, 2}, {2, 2}, {3, 2}}));
    EXPECT_EQ(Touched(a, 1, 2), (Cells{{3, 4}, {4, 4}, {5, 4}}));
    for (int k = 3; k <= kMaxPhases; ++k) EXPECT_TRUE(Touched(a, 1, k).empty());
    for (int k = 1; k <= kMaxPhases; ++k) EXPECT_EQ(a.grid[1][k][0], kNoValue);
}

TEST(PhaseAnalysis, WorkedExampleRunsOutOnlyWithActualData) {
    // Starting in 11, period 12 comes with 20 DU gathered of 45: the data ran out.
    SequenceAnalysis actual = Analyse(WorkedExample(), 1, 2);
    EXPECT_TRUE(actual.results[11].ranOut);
    EXPECT_EQ(actual.results[11].lgs, 5.0f);
    EXPECT_EQ(OverallLr(actual.results[11]), 3);
    // Starting in 8 the sequence ends exactly at the end of period 12: 45 of 45, no ran-out.
    EXPECT_FALSE(actual.results[8].ranOut);
    EXPECT_TRUE(actual.results[9].ranOut);
    for (int s = 1; s <= 8; ++s) EXPECT_FALSE(actual.results[s].ranOut) << "start " << s;

    // Monthly averages wrap round to period 1 and never run out.
    SequenceAnalysis average = Analyse(WorkedExample(), 2, 2);
    for (int s = 1; s <= kPeriods; ++s) {
        EXPECT_FALSE(average.results[s].ranOut) << "start " << s;
        EXPECT_EQ(average.results[s].lgs, 5.0f);
    }
    EXPECT_EQ(Touched(average, 10, 1), (Cells{{10, 2}, {11, 2}, {12, 2}}));
    EXPECT_EQ(Touched(average, 10, 2), (Cells{{1, 4}, {2, 4}, {12, 4}}));
    // With actual data the steps wrap just the same; only the flag differs.
    EXPECT_EQ(Touched(actual, 10, 2), Touched(average, 10, 2));
}

TEST(PhaseAnalysis, OnePhaseKeepsSinglePrecisionSums) {
    // DU 30 against SUMDU 40, GLR 4 then 6: LGS is kept as 1.3333334 and
    // 6 / 1.3333334 + 0.5 = 4.9999998 gives an overall LR of 4.
    SequenceAnalysis a = Analyse(Sequence({Phase(30, {4, 6}, 40)}), 1, 1);
    const SequenceResult& r = a.results[1];
    EXPECT_EQ(r.lgs, 1.3333334f);
    EXPECT_EQ(r.lrSum, 6.0f);
    EXPECT_EQ(OverallLr(r), 4);
    EXPECT_EQ(r.criticalLr, Keep(6.0 / double(1.3333334f)));
}

TEST(PhaseAnalysis, PhaseEndingExactlyAtAPeriodEnd) {
    // Phase 1 takes periods 1 and 2 whole (excess 0); phase 2 begins in period 3 with f = 1.
    SequenceAnalysis a = Analyse(Sequence({Phase(10, {1}, 20), Phase(10, {3}, 10)}), 1, 0);
    EXPECT_EQ(Touched(a, 1, 1), (Cells{{1, 1}, {2, 1}}));
    EXPECT_EQ(Touched(a, 1, 2), (Cells{{3, 3}}));
    EXPECT_EQ(a.results[1].lgs, 3.0f);
    EXPECT_EQ(a.results[1].lrSum, 5.0f);
    EXPECT_EQ(a.results[1].criticalLr, 0.0f);  // no critical phase nominated
    EXPECT_EQ(a.results[1].worstLr, 3.0f);
}

TEST(PhaseAnalysis, RatingOfEightOverAWholePeriodAndOverPartOfOne) {
    struct Case {
        const char* name;
        PhaseData data;
        float lrSum, worst;
    };
    const float f09 = Keep(1.0 - double(Kf(0.1)));  // what phase 1 leaves of period 1
    const Case cases[] = {
        // A whole period at 8: the step LR is 8 and the worst LR 8, above the phase LR 8/3.
        {"whole", Sequence({Phase(10, {8, 0}, 30)}), 8.0f, 8.0f},
        // 0.9 of a period at 8 gives 7.2 (below 7.51), which stays; the worst is the phase LR.
        {"part", Sequence({Phase(10, {0}, 1), Phase(10, {8, 0}, 19)}), Keep(8.0 * f09),
         Keep(double(Keep(8.0 * f09)) / Keep(double(f09) + 1.0))},
    };
    for (const Case& c : cases) {
        SequenceAnalysis a = Analyse(c.data, 1, 0);
        EXPECT_EQ(a.results[1].lrSum, c.lrSum) << c.name;
        EXPECT_EQ(a.results[1].worstLr, c.worst) << c.name;
    }
}

TEST(PhaseAnalysis, DeathInTheFirstStep) {
    for (float critical : {1.0f, 2.0f}) {
        SequenceAnalysis a =
            Analyse(Sequence({Phase(10, {9, 2}, 25), Phase(8, {4}, 20)}), 1, critical);
        const SequenceResult& r = a.results[1];
        EXPECT_TRUE(r.died);
        EXPECT_EQ(r.lgs, 1000.0f);
        EXPECT_EQ(r.lrSum, 0.0f);
        EXPECT_EQ(OverallLr(r), 9);
        EXPECT_EQ(r.worstLr, 9.0f);
        EXPECT_EQ(r.criticalLr, critical == 1.0f ? 9.0f : 0.0f);
        EXPECT_EQ(Touched(a, 1, 1), (Cells{{1, 9}}));
        EXPECT_TRUE(Touched(a, 1, 2).empty());
        // Starting in 2 the sequence is over before it could come round to period 1.
        EXPECT_FALSE(a.results[2].died);
    }
}

TEST(PhaseAnalysis, DeathLaterInTheSequenceKeepsWhatWasGathered) {
    SequenceAnalysis a = Analyse(Sequence({Phase(10, {2}, 20), Phase(10, {1, 1, 1, 9}, 30)}), 1, 2);
    const SequenceResult& r = a.results[1];
    EXPECT_TRUE(r.died);
    EXPECT_EQ(r.lgs, 1003.0f);  // periods 1 to 3, then death in 4
    EXPECT_EQ(r.lrSum, 5.0f);
    EXPECT_EQ(r.criticalLr, 9.0f);
    EXPECT_EQ(OverallLr(r), 9);
    EXPECT_EQ(Touched(a, 1, 2), (Cells{{3, 1}, {4, 9}}));
}

TEST(PhaseAnalysis, CriticalPhaseThatMatchesNoPhase) {
    for (float critical : {0.0f, 1.5f, 3.0f, -1.0f}) {
        SequenceAnalysis a = Analyse(WorkedExample(), 1, critical);
        for (int s = 1; s <= kPeriods; ++s) EXPECT_EQ(a.results[s].criticalLr, 0.0f);
    }
}

TEST(PhaseAnalysis, APhaseOfMoreThanTwentyStepsAbandonsTheStart) {
    SequenceAnalysis a = Analyse(Sequence({Phase(10, {2}, 15), Phase(1, {3}, 100)}), 2, 0);
    for (int s = 1; s <= kPeriods; ++s) {
        const SequenceResult& r = a.results[s];
        EXPECT_EQ(r.tooLongPhase, 2) << s;
        // Phase 1 took 1.5 periods, phase 2 twenty steps: 0.5 then 19 whole periods.
        EXPECT_EQ(r.lgs, 21.0f) << s;
        EXPECT_EQ(r.lrSum, 3.0f + 3.0f * 19.5f) << s;
        EXPECT_FALSE(r.died);
    }
}

TEST(PhaseAnalysis, UnusablePhasesAreNotLaidOut) {
    PhaseRecord zero = Phase(10, {2}, 0);
    PhaseRecord perennial = Phase(10, {2}, 0);
    perennial.hasLgs = perennial.hasSum = false;
    PhaseRecord missing;
    PhaseRecord huge = Phase(10, {2}, 25);
    huge.du[7] = 3e38f;  // a hand-made field "9E99"
    for (const PhaseRecord& bad : {zero, perennial, missing, huge}) {
        PhaseData d = Sequence({Phase(10, {2}, 25), bad});
        EXPECT_NE(PhaseProblemOf(d.records[2]), PhaseProblem::None);
        SequenceAnalysis a = Analyse(d, 1, 1);
        for (int s = 1; s <= kPeriods; ++s) {
            EXPECT_EQ(a.results[s].lgs, 0.0f);
            EXPECT_TRUE(Touched(a, s, 1).empty());
        }
    }
    EXPECT_EQ(PhaseProblemOf(zero), PhaseProblem::ZeroSumdu);
    EXPECT_EQ(PhaseProblemOf(perennial), PhaseProblem::NoSumdu);
    EXPECT_EQ(PhaseProblemOf(missing), PhaseProblem::NoRecord);
    EXPECT_EQ(PhaseProblemOf(huge), PhaseProblem::Huge);
}

TEST(PhaseAnalysis, OverallLrOfAStartWithoutLength) {
    SequenceResult r;
    EXPECT_EQ(OverallLr(r), 0);
    r.overallLr = 9;
    EXPECT_EQ(OverallLr(r), 9);
}

}  // namespace
}  // namespace tav
