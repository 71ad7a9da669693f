// How often each outcome comes over the years of a climate record: the seasons of every year's
// run counted by start and class, as plain data for the risk table, the JSON summary and the page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/climate_file.h"

namespace tav {

// The outcome of one season: LGS 99 death, 88 ran out, else by OVLR 0-2 high, 3-4 moderate,
// 5-6 low, 7 and above nil.
enum class SeasonClass { High, Moderate, Low, Nil, Death, RanOut };
inline constexpr int kSeasonClasses = 6;
inline constexpr std::array<const char*, kSeasonClasses> kSeasonClassNames = {
    "high", "moderate", "low", "nil", "death", "ran_out"};
SeasonClass ClassOfSeason(float lgs, int ovlr);

// What one year's run gave.
struct YearSeasons {
    enum class Status { Seasons, Stopped, Perennial, Failed };
    int year = 0;
    Status status = Status::Seasons;
    Periods<float> lgs{};
    Periods<int16_t> ovlr{};
};

// One start's years by the class of their season, and the years without seasons.
struct SeasonTally {
    std::array<int, kSeasonClasses> counts{};  // years by SeasonClass
    int stop = 0, perennial = 0, error = 0;    // years without seasons
};

struct StartRisk : SeasonTally {
    std::optional<float> lgsQ1, lgsMedian, lgsQ3;  // over the years with a season that ended
    int rank = 1;                                  // 1 + the starts with more high years
    bool best = false;  // among the starts with the most high years (at least one)
    int High() const { return counts[0]; }
};

struct YearBest {
    int year = 0;
    std::optional<int> ovlr;  // the lowest OVLR of the year's seasons that ended (LGS not 88/99)
    int start = 0;            // the first start with it (1 to 12), 0 without
};

struct RecordRisk {
    int years = 0;
    std::array<StartRisk, 12> starts{};
    std::vector<YearBest> byYear;  // in year order
};

// Counts one year into the tallies of the twelve starts (a record's years one at a time, so that
// a grid keeps counts rather than years); returns the year's best season.
YearBest TallyYear(const YearSeasons& year, std::array<SeasonTally, 12>& starts);

// How often each start (1 to 12) was a year's best; index 0 counts the years without a season.
using BestStartCounts = std::array<int, 13>;
// The start that was most often a year's best, the earliest on a tie; 0 when no year had a season.
int MostFrequentBest(const BestStartCounts& counts);

// The best starts of a record: every start with the most high years (at least one), as a mask
// (start j sets bit j - 1); 0 when no year is high from any start.
std::uint16_t MostHighYears(const std::array<SeasonTally, 12>& starts);

// The counts of the years (in year order).
RecordRisk SummariseYears(const std::vector<YearSeasons>& years);

}  // namespace tav
