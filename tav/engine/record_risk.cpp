/*
 * Counts the seasons of many years by class and derives ranks, best starts and LGS quartiles.
 * SummariseYears passes each year to TallyYear, which adds to twelve shared tallies, and then
 * reads the finished tallies. Starts are numbered 1 to 12 in YearBest but indexed 0 to 11 in the
 * tallies.
 */
#include "tav/engine/record_risk.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// The value at rank ceil(q * n) of the sorted values (the nearest-rank quantile): always one of
// the years' own LGS values.
float NearestRank(const std::vector<float>& sorted, double q) {
    // Ten values at q 0.25 give ceil(2.5) = 3, the third smallest. The list must not be empty, as
    // clamp needs an upper bound of at least 1.
    const auto n = static_cast<double>(sorted.size());
    auto rank = static_cast<std::size_t>(std::ceil(q * n));
    rank = std::clamp<std::size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

}  // namespace

// LGS is tested first because its markers override OVLR: a season that ran out carries OVLR 88 and
// would otherwise count as nil.
SeasonClass ClassOfSeason(float lgs, int ovlr) {
    if (lgs == 99) return SeasonClass::Death;
    if (lgs == 88) return SeasonClass::RanOut;
    if (ovlr <= 2) return SeasonClass::High;
    if (ovlr <= 4) return SeasonClass::Moderate;
    if (ovlr <= 6) return SeasonClass::Low;
    return SeasonClass::Nil;
}

YearBest TallyYear(const YearSeasons& y, std::array<SeasonTally, 12>& starts) {
    YearBest best{y.year, std::nullopt, 0};
    for (std::size_t s = 0; s < 12; ++s) {
        SeasonTally& st = starts[s];
        // A year without seasons adds one to all twelve starts, since each continue moves on to
        // the next start, and leaves best.ovlr empty.
        switch (y.status) {
            case YearSeasons::Status::Failed:
                ++st.error;
                continue;
            case YearSeasons::Status::Stopped:
                ++st.stop;
                continue;
            case YearSeasons::Status::Perennial:
                ++st.perennial;
                continue;
            case YearSeasons::Status::Seasons:
                break;
        }
        const SeasonClass c = ClassOfSeason(y.lgs[s], y.ovlr[s]);
        ++st.counts[static_cast<std::size_t>(c)];
        if (c == SeasonClass::Death || c == SeasonClass::RanOut) continue;
        // Strictly lower, so the earliest start keeps a tie.
        if (!best.ovlr || y.ovlr[s] < *best.ovlr) {
            best.ovlr = y.ovlr[s];
            best.start = static_cast<int>(s) + 1;
        }
    }
    return best;
}

int MostFrequentBest(const BestStartCounts& counts) {
    int best = 0;
    for (int s = 1; s <= 12; ++s)
        if (counts[s] > 0 && (best == 0 || counts[s] > counts[best])) best = s;
    return best;
}

std::uint16_t MostHighYears(const std::array<SeasonTally, 12>& starts) {
    int most = 0;
    for (const SeasonTally& st : starts) most = std::max(most, st.counts[0]);
    std::uint16_t mask = 0;
    // Starts 1 and 3 tied at the top set bits 0 and 2, a mask of 5.
    for (std::size_t s = 0; s < 12; ++s)
        if (most > 0 && starts[s].counts[0] == most) mask |= static_cast<std::uint16_t>(1u << s);
    return mask;
}

RecordRisk SummariseYears(const std::vector<YearSeasons>& years) {
    RecordRisk risk;
    risk.years = static_cast<int>(years.size());
    std::array<std::vector<float>, 12> lgs;
    std::array<SeasonTally, 12> tally{};
    for (const YearSeasons& y : years) {
        risk.byYear.push_back(TallyYear(y, tally));
        if (y.status != YearSeasons::Status::Seasons) continue;
        for (std::size_t s = 0; s < 12; ++s) {
            const SeasonClass c = ClassOfSeason(y.lgs[s], y.ovlr[s]);
            if (c != SeasonClass::Death && c != SeasonClass::RanOut) lgs[s].push_back(y.lgs[s]);
        }
    }
    // Copies just the tally part of each StartRisk. All twelve must be in place before the ranks
    // below compare them: high counts of 5, 5 and 3 rank 1, 1 and 3.
    for (std::size_t s = 0; s < 12; ++s) static_cast<SeasonTally&>(risk.starts[s]) = tally[s];
    const std::uint16_t best = MostHighYears(tally);
    for (std::size_t s = 0; s < 12; ++s) {
        StartRisk& st = risk.starts[s];
        for (const StartRisk& other : risk.starts)
            if (other.High() > st.High()) ++st.rank;
        st.best = (best >> s) & 1u;
        std::sort(lgs[s].begin(), lgs[s].end());
        // A start with no ended season keeps its quartiles unset.
        if (lgs[s].empty()) continue;
        st.lgsQ1 = NearestRank(lgs[s], 0.25);
        st.lgsMedian = NearestRank(lgs[s], 0.5);
        st.lgsQ3 = NearestRank(lgs[s], 0.75);
    }
    return risk;
}

}  // namespace tav
