/*
 * Estimates a year of solar radiation from a listed station that resembles the user's site and
 * fills the solar row of the build's grid. RunSolarHelp asks for a table and a station; the four
 * seasonal numbers are then cut from the very line shown on the screen, spread over the periods of
 * the year and picked out for the build's twelve columns. The build needs its kind and start
 * period set beforehand.
 */
#include "climate/solar_help.h"

#include <algorithm>

#include "climate/row_entry.h"
#include "common/arith.h"
#include "common/number_format.h"

namespace tav {

namespace {

// Has to stay above kTables, which copies it: objects in one source file are initialised in the
// order of their definitions.
const std::string kBlankLine(66, ' ');

// These lines are both display text and data. SeasonalValues reads the last 14 characters by
// position, so the four numbers must keep their two-character fields at the right end. The blank
// ninth line splits the list for reading and has no station number.
const std::array<std::array<std::string, kTableLines>, kStationTables> kTables = {{
    {{
        "( 1)  41 N  Istanbul/Turkey      40 m  Coastal       5  15  25  11",
        "( 2)  40 N  Beijing/China        55 m  Coastal       9  18  19  13",
        "( 3)  37 N  Seoul/Korea          86 m  Low plains    8  17  16  14",
        "( 4)  34 N  Kabul/Afghanistan  1791 m  High inland   9  18  25  16",
        "( 5)  31 N  Shanghai/China        5 m  Coastal       9  14  20  13",
        "( 6)  31 N  Jerusalem/Isreal    809 m  Inland       10  22  28  17",
        "( 7)  27 N  Kathmandu/Nepal    1367 m  High inland  13  21  14  16",
        "( 8)  24 N  Karachi/Pakistan     22 m  Coastal      15  22  17  18",
        kBlankLine,
        "( 9)  22 N  Hongkong             32 m  Coastal      13  17  21  18",
        "(10)  19 N  Bombay/India         11 m  Coastal      18  23  14  19",
        "(11)  15 N  Khartoum/Sudan      380 m  Inland       20  26  23  22",
        "(12)  12 N  N'Djamena/Chad      295 m  Inland       20  22  18  21",
        "(13)   9 N  AddisAb./Ethiopia  2408 m  High inland  19  20  14  21",
        "(14)   7 N  Colombo/Sri Lanka     7 m  Coastal      19  21  18  18",
        "(15)   3 N  KualaLum./Malaysia   17 m  Low inland   18  19  18  18",
        "(16)   1 N  Singapore            18 m  Coastal      16  19  17  18",
    }},
    {{
        "( 1)   0 S  Galapagos/Equador   194 m  Coastal      17  20  15  16",
        "( 2)   1 S  Belem/Brazil         24 m  Coastal      17  16  20  22",
        "( 3)   1 S  Nairobi/Kenya      1624 m  Inland       23  20  15  20",
        "( 4)   4 S  Rabaul/PNG            9 m  Coastal      16  16  16  18",
        "( 5)   6 S  Dar-es-Salaam/Tanz   14 m  Coastal      22  17  18  22",
        "( 6)  13 S  Cuzco-Kayra/Peru   3349 m  Mountains    19  18  17  20",
        "( 7)  14 S  Lilongwe/Malawi    1136 m  Inland       19  19  16  24",
        "( 8)  15 S  Lusaka/Zambia      1280 m  Inland       18  19  16  22",
        kBlankLine,
        "( 9)  16 S  La-Paz/Bolivia     3632 m  Mountains    19  18  16  20",
        "(10)  19 S  Antanarivo/Madag.  1310 m  Inland       21  18  14  22",
        "(11)  22 S  Rio-De-Jan/Brazil    31 m  Coastal      20  15  12  15",
        "(12)  26 S  Jo.Burg/S.Africa   1753 m  Inland       23  17  14  21",
        "(13)  33 S  Santiago/Chile      520 m  Inland       22  10   5  16",
        "(14)  33 S  Cape Town/S.Africa   17 m  Coastal      26  13   9  20",
        "(15)  51 S  Stanley/Falklands    51 m  Coastal      17   6   2  13",
        "(16)  54 S  Ushuaia/Argentina  1310 m  Inland       17   5   2  13",
    }},
    {{
        "( 1)  12 S  Darwin/N.T.          31 m  Coastal      20  22  20  25",
        "( 2)  19 S  Townsville/Qland      4 m  Coastal      21  17  16  24",
        "( 3)  23 S  Longreach/Qland      192m  Inland       26  20  16  26",
        "( 4)  23 S  Rockhampton/Qland    10 m  Coastal      22  17  14  22",
        "( 5)  23 S  Alice Springs/N.T.  545 m  Inland       28  21  16  25",
        "( 6)  27 S  Brisbane/Qland        5 m  Coastal      24  14  12  21",
        "( 7)  30 S  Kalgoorlie/W.A.     360 m  Inland       29  16  11  25",
        "( 8)  32 S  Perth/W.A.           20 m  Coastal      29  15   9  22",
        kBlankLine,
        "( 9)  34 S  Sydney/N.S.W.         6 m  Coastal      24  13   9  19",
        "(10)  35 S  Adelaide/S.A.         6 m  Coastal      29  14   8  22",
        "(11)  35 S  Albany/W.A.          71 m  Coastal      25  12   8  18",
        "(12)  36 S  Canberra/A.C.T       20 m  Coastal      27  14   9  21",
        "(13)  37 S  Mt. Gambier/Vic.     65 m  Coastal      24  11   7  18",
        "(14)  37 S  Melbourne/Vic.      123 m  Coastal      24  11   7  18",
        "(15)  43 S  Hobart/Tas.           4 m  Coastal      22  10   6  17",
        "(16)  54 S  Macquarie Is.       108 m  Coastal      17   5   2  12",
    }},
}};

}  // namespace

// Both numbers count from 1. A number outside the tables makes at() throw; a table number of 0
// wraps to a huge index and throws as well.
const std::string& StationTableLine(int table, int line) {
    return kTables.at(static_cast<std::size_t>(table - 1)).at(static_cast<std::size_t>(line - 1));
}

const std::string& StationLine(int table, int station) {
    return StationTableLine(table, station <= 8 ? station : station + 1);
}

// Returns the January, April, July and October values. In the tail " 5  15  25  11" the fields
// start at characters 1, 5, 9 and 13, which gives 5, 15, 25 and 11.
std::array<float, 4> SeasonalValues(const std::string& line) {
    const std::string tail = line.size() > 14 ? line.substr(line.size() - 14) : line;
    std::array<float, 4> v{};
    for (int q = 0; q < 4; ++q) v[q] = Keep(ReadNumber(MidText(tail, 1 + 4 * q, 2)));
    return v;
}

// Draws straight lines between the seasonal values, each standing at the first period of its
// quarter, and returns twelve consecutive periods from startPeriod on. The start must lie between
// 1 and the number of periods in the year, since it is used as an index unchecked.
std::array<float, 12> ExpandSeasons(const std::array<float, 4>& seasons,
                                    const ClimateKindInfo& kind, int startPeriod) {
    const int year = kind.periodsPerYear;
    // Quarters are equally long: 3 periods for months, 9 for ten-day periods and 13 for weeks.
    const int perSeason = year / 4;
    // January is repeated at the end so that the last quarter runs back towards it and the year
    // closes without a jump.
    std::array<float, 5> v = {seasons[0], seasons[1], seasons[2], seasons[3], seasons[0]};
    // The year's period values, period p at index p - 1.
    std::array<float, 52> periods{};
    for (int q = 1; q <= 4; ++q) {
        // The step is the fall per period, so it is negative while radiation rises. For months, 5
        // to 15 gives about -3.33 and the values 5, 8.33 and 11.67; 11 back to 5 gives 2 and the
        // values 11, 9 and 7.
        const float step = Keep((static_cast<double>(v[q - 1]) - v[q]) / perSeason);
        for (int i = 1; i <= perSeason; ++i)
            periods[(q - 1) * perSeason + i - 1] =
                Keep(static_cast<double>(v[q - 1]) - static_cast<double>(step) * (i - 1));
    }
    std::array<float, 12> columns{};
    for (int j = 1; j <= 12; ++j) {
        // Columns may run past the end of the year: with months and a start of 11, column 3 is
        // period 13, which becomes 1. One subtraction is enough because the twelve columns never
        // span more than a year.
        int p = startPeriod + j - 1;
        if (p > year) p -= year;
        columns[j - 1] = periods[p - 1];
    }
    return columns;
}

// Writes to the grid only after a valid station has been chosen, and leaves solarHelp to the
// caller, which sets it to Fresh so that the entry screen shows these values instead of asking for
// them.
void RunSolarHelp(Console& screen, ClimateBuild& build) {
    int table = 0;
    do {
        screen.Clear();
        screen.Locate(1, 10);
        screen.Print("Solar radiation help system - estimation by analogy");
        screen.Locate(5, 14);
        screen.Print("Examples available:  ");
        screen.Locate(7, 18);
        screen.Print("(1) Northern hemisphere");
        screen.Locate(9, 18);
        screen.Print("(2) Southern hemisphere");
        screen.Locate(11, 18);
        screen.Print("(3) Australia");
        screen.Locate(13, 14);
        table = MenuNumber(screen.InputNumber("Enter no.:"));
    } while (table < 1 || table > kStationTables);

    // Row 13 and whatever a refused answer wrote below it.
    const int lastUsed = screen.Row() - 1;
    for (int r = 1; r <= std::max(13, lastUsed); ++r) screen.BlankRow(r);
    screen.Locate(2, 3);
    screen.Print("Choose most similar line - start with latitude and then winter");
    screen.Locate(4, 1);
    screen.Print(" No.  Lat      Place             El'n  Location    Jan Apr Jul Oct");
    for (int line = 1; line <= kTableLines; ++line) {
        // The 17 lines fill rows 6 to 22, which leaves row 23 for the station prompt.
        screen.Locate(5 + line, 1);
        screen.Print(StationTableLine(table, line));
    }
    int station = 0;
    for (;;) {
        station = MenuNumber(InputNumberOnRow(screen, 23, 4, "Enter no.:   "));
        if (station >= 1 && station <= 16) break;
        // A number outside 1 to 16 clears just the prompt row, so the table stays in view for the
        // next try.
        screen.BlankRow(23);
    }
    const std::array<float, 12> values =
        ExpandSeasons(SeasonalValues(StationLine(table, station)), *build.kind, build.startPeriod);
    // The grid holds whole numbers, so interpolated values lose their fractions here: 8.33 is
    // stored as 8 and 11.67 as 12.
    for (int j = 0; j < 12; ++j) build.grid[kSolarItem - 1][j] = ToInt16(values[j]);
}

}  // namespace tav
