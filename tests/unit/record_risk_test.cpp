// The counting of a climate record's years: classes at their edges, nearest-rank quartiles, ranks
// and the window of best starts.
#include "tav/engine/record_risk.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(RecordRisk, SeasonClassesAtTheirEdges) {
    const struct {
        float lgs;
        int ovlr;
        SeasonClass expected;
    } cases[] = {
        {4.5f, 0, SeasonClass::High},     {4.5f, 2, SeasonClass::High},
        {4.5f, 3, SeasonClass::Moderate}, {4.5f, 4, SeasonClass::Moderate},
        {4.5f, 5, SeasonClass::Low},      {4.5f, 6, SeasonClass::Low},
        {4.5f, 7, SeasonClass::Nil},      {4.5f, 9, SeasonClass::Nil},
        {99, 9, SeasonClass::Death},      {88, 88, SeasonClass::RanOut},
        {88.5f, 9, SeasonClass::Nil},  // only the codes themselves are codes
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassOfSeason(c.lgs, c.ovlr), c.expected) << c.lgs << " " << c.ovlr;
}

YearSeasons Year(int y, float lgs0, int ovlr0, float lgs1 = 99, int ovlr1 = 9) {
    YearSeasons s;
    s.year = y;
    s.lgs.fill(99);
    s.ovlr.fill(9);
    s.lgs[0] = lgs0;
    s.ovlr[0] = ovlr0;
    s.lgs[1] = lgs1;
    s.ovlr[1] = ovlr1;
    return s;
}

TEST(RecordRisk, QuartilesAreNearestRankOverTheSeasonsThatEnded) {
    // Start 1: LGS 1 to 5 and one ran-out year, which is no LGS of its own.
    std::vector<YearSeasons> years;
    for (int i = 0; i < 5; ++i) years.push_back(Year(2001 + i, static_cast<float>(5 - i), 2));
    years.push_back(Year(2006, 88, 88));
    const RecordRisk r = SummariseYears(years);
    const StartRisk& st = r.starts[0];
    EXPECT_EQ(r.years, 6);
    EXPECT_EQ(st.High(), 5);
    EXPECT_EQ(st.counts[static_cast<std::size_t>(SeasonClass::RanOut)], 1);
    // Ranks ceil(0.25 * 5) = 2, ceil(0.5 * 5) = 3, ceil(0.75 * 5) = 4 of 1 2 3 4 5.
    EXPECT_EQ(st.lgsQ1, 2.0f);
    EXPECT_EQ(st.lgsMedian, 3.0f);
    EXPECT_EQ(st.lgsQ3, 4.0f);
    // A start where every season died has no quartiles.
    EXPECT_FALSE(r.starts[5].lgsMedian.has_value());
    // One season alone is its own median and quartiles.
    const RecordRisk one = SummariseYears({Year(2001, 3.5f, 1)});
    EXPECT_EQ(one.starts[0].lgsQ1, 3.5f);
    EXPECT_EQ(one.starts[0].lgsQ3, 3.5f);
}

TEST(RecordRisk, TheBestStartsAreEveryStartWithTheMostHighYears) {
    // Start 1 and 2 both high in two of three years: a window of two, rank 1 each; the rest
    // share rank 3.
    const RecordRisk tie =
        SummariseYears({Year(2001, 4, 2, 4, 1), Year(2002, 4, 5, 4, 2), Year(2003, 4, 0, 4, 3)});
    EXPECT_TRUE(tie.starts[0].best);
    EXPECT_TRUE(tie.starts[1].best);
    EXPECT_EQ(tie.starts[0].rank, 1);
    EXPECT_EQ(tie.starts[1].rank, 1);
    EXPECT_FALSE(tie.starts[2].best);
    EXPECT_EQ(tie.starts[2].rank, 3);
    // Each year's best OVLR and its first start.
    ASSERT_EQ(tie.byYear.size(), 3u);
    EXPECT_EQ(tie.byYear[0].ovlr, 1);
    EXPECT_EQ(tie.byYear[0].start, 2);
    EXPECT_EQ(tie.byYear[2].ovlr, 0);
    EXPECT_EQ(tie.byYear[2].start, 1);

    // No high year anywhere: no best start, and a year of deaths has no best OVLR.
    const RecordRisk none = SummariseYears({Year(2001, 99, 9, 99, 9), Year(2002, 4, 5)});
    for (const StartRisk& st : none.starts) EXPECT_FALSE(st.best);
    EXPECT_FALSE(none.byYear[0].ovlr.has_value());
    EXPECT_EQ(none.byYear[0].start, 0);
    EXPECT_EQ(none.byYear[1].ovlr, 5);

    // Years without seasons count apart and give no best OVLR.
    YearSeasons stopped = Year(2001, 4, 1);
    stopped.status = YearSeasons::Status::Stopped;
    const RecordRisk s = SummariseYears({stopped});
    EXPECT_EQ(s.starts[0].stop, 1);
    EXPECT_EQ(s.starts[0].High(), 0);
    EXPECT_FALSE(s.byYear[0].ovlr.has_value());
}

TEST(RecordRisk, YearsTalliedOneAtATimeGiveTheSummarysCounts) {
    // A grid keeps counts, not years: the tallies of years added one by one are the summary's.
    const std::vector<YearSeasons> years = {Year(2001, 4, 2, 4, 1), Year(2002, 99, 9, 88, 88),
                                            Year(2003, 4, 6, 4, 8)};
    std::array<SeasonTally, 12> tally{};
    for (const YearSeasons& y : years) TallyYear(y, tally);
    const RecordRisk r = SummariseYears(years);
    for (std::size_t s = 0; s < 12; ++s) {
        EXPECT_EQ(tally[s].counts, r.starts[s].counts) << s;
        EXPECT_EQ(tally[s].stop, r.starts[s].stop) << s;
    }
    // Starts 1 and 2 are high in one year each: the window of both. No high year: none.
    EXPECT_EQ(MostHighYears(tally), 0b11);
    EXPECT_EQ(MostHighYears(std::array<SeasonTally, 12>{}), 0);
}

TEST(RecordRisk, TheMostFrequentBestStartIsTheEarliestOnATie) {
    const struct {
        BestStartCounts counts;
        int expected;
    } cases[] = {
        {{}, 0},                                        // no year
        {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},   // no year with a season
        {{0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},   // the most years
        {{0, 0, 5, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, 2},   // a tie: the earliest start
        {{9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 12},  // years without a season never win
    };
    for (const auto& c : cases) EXPECT_EQ(MostFrequentBest(c.counts), c.expected);
}

}  // namespace
}  // namespace tav
