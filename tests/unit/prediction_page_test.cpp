/*
 * Runs the stages of the prediction page on a hand-built engine state and checks both the stored
 * results and the printed text. PrintLrCalendar rates the factors into the rows of L, FindGlrs
 * reduces them to one GLR for each period, FindSeasons adds up DUs from each start to get LGS and
 * OVLR, and PrintOutcome prints these. Each stage reads what the one before left in EngineState,
 * so the order matters. The last tests save the page as a report file and check the extract that
 * ExtractLastLines copies from it.
 */
#include "tav/engine/prediction_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/arith.h"
#include "common/files.h"
#include "common/text_out.h"
#include "engine_run_fixture.h"
#include "tav/render/text/prediction_section.h"
#include "tav/render/text/report_copy.h"
#include "tests/support/step_reports.h"

namespace tav {
namespace {

using testing::CompareGolden;
using testing::EngineRun;
using testing::ScratchDir;

// Moves a list counted from 0 into an engine array counted from 1 and leaves element 0 alone. The
// list needs at least twelve values, which are converted to the array's element type.
template <typename A>
void FillFrom(A& a, const std::vector<int>& v) {
    for (int p = 1; p <= 12; ++p) a[p] = static_cast<typename A::value_type>(v[p - 1]);
}

// A monthly run as the climate page leaves it: climate inputs, water balance, LR rows 12, 13, 18
// and 24, and DUs; the relationships of the factors that the prediction page rates.
void MonthlyRun(EngineRun& t) {
    ChainContext& c = t.context;
    c.climateKind = 1;
    c.periodLabel = "";
    c.reportMode = "FULL";
    c.NewPeriodHeadings();
    const char* months[] = {"  Jan", "  Feb", "  Mar", "  Apr", "  May", "  Jun",
                            "  Jul", "  Aug", "  Sep", "  Oct", "  Nov", "  Dec"};
    // The headings count from 0, unlike the engine's period arrays, which start at 1.
    for (int p = 0; p < 12; ++p) c.periodHeadings[static_cast<std::size_t>(p)] = months[p];
    t.run.plantName = "WHEAT.PLT";
    t.run.soilName = "LOAM.SOL";
    t.run.climateName = "REDBANK.MAL";

    EngineState& e = t.e;
    e.soilGlr = 2;
    // Filled by its own loop because FillFrom takes whole numbers and would lose the half of 8.5.
    for (int p = 1; p <= 12; ++p)
        e.solar[p] = std::vector<float>{24, 22, 18, 14, 10, 8.5f, 9, 12, 16, 20, 23, 25}[p - 1];
    FillFrom(e.tlowest, {8, 9, 6, 3, 0, -2, -3, -1, 1, 3, 5, 7});
    FillFrom(e.tmin, {14, 15, 13, 10, 7, 5, 4, 5, 6, 8, 10, 12});
    FillFrom(e.tmax, {30, 31, 28, 24, 20, 17, 16, 18, 20, 23, 26, 29});
    FillFrom(e.rain, {10, 12, 20, 45, 90, 120, 110, 95, 60, 40, 20, 12});
    FillFrom(e.evap, {200, 170, 140, 90, 60, 40, 45, 60, 85, 120, 160, 190});
    FillFrom(e.windav, {15, 14, 22, 25, 28, 30, 26, 24, 21, 18, 16, 15});
    FillFrom(e.pwateravail, {20, 25, 40, 70, 100, 100, 100, 100, 95, 70, 45, 30});
    FillFrom(e.dd, {105, 105, 105, 105, 60, 20, 15, 40, 105, 105, 105, 105});
    FillFrom(e.surplus, {0, 0, 0, 0, 10, 30, 40, 20, 0, 0, 0, 0});
    FillFrom(e.fl, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0});
    FillFrom(e.windex, {60, 55, 70, 80, 95, 110, 100, 90, 75, 65, 60, 58});
    FillFrom(e.L[12], {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    FillFrom(e.L[13], {0, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 0});
    FillFrom(e.L[18], {3, 2, 0, 0, 1, 3, 4, 2, 0, 0, 1, 9});
    FillFrom(e.L[24], {2, 1, 0, 0, 1, 4, 5, 2, 0, 0, 0, 1});
    FillFrom(e.du, {55, 60, 70, 65, 40, 20, 15, 30, 50, 70, 75, 60});

    // The first list holds the breakpoints, closed by 999, and the second the ratings that belong
    // to them. Values between two breakpoints are rated by interpolation.
    t.Relationship(14, {0, 10, 20, 999}, {2, 8, 9});
    t.Relationship(15, {-5, 0, 5, 999}, {0, 6, 9});
    t.Relationship(16, {0, 5, 10, 999}, {3, 7, 9});
    t.Relationship(17, {0, 20, 26, 999}, {9, 9, 4});
    t.Relationship(19, {0, 50, 80, 999}, {0, 6, 9});
    t.Relationship(20, {0, 7, 999}, {9, 3});
    t.Relationship(21, {0, 1, 999}, {9, 5});
    t.Relationship(22, {0, 80, 120, 999}, {9, 9, 3});
    t.Relationship(23, {0, 60, 999}, {2, 9});
    e.T[15][22] = 1;  // nominated height 1 m
    e.T[17][22] = 0;  // heat damage from the mean of TMAX and TMIN
    e.crdrdep = 60;
    e.qf = 19;
    e.sumdu = 250;
}

// A perennial plant (SUMDU 9999) has no season to find, so FindSeasons is left out, but
// PrintOutcome still runs to print the notice. The phase lines are cleared once written, so a
// later write does not repeat them.
void WholePage(EngineRun& t) {
    PrintLrCalendar(t.e, t.run);
    FindGlrs(t.e, t.run);
    if (t.e.sumdu != 9999) FindSeasons(t.e, t.run);
    PrintOutcome(t.e, t.run);
    // The console program appends the run's phase lines to its phase file.
    WritePhaseLines(t.run, t.e);
    t.e.phaseLines.clear();
}

// Splits at line feeds only, so lines from a CR LF file keep their "\r". A line feed at the very
// end adds no empty last line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(PredictionPage, WholePageGolden) {
    EngineRun t;
    MonthlyRun(t);
    WholePage(t);
    // CompareGolden gives an empty string when the text matches, so a failure shows its message.
    EXPECT_EQ(CompareGolden(t.report.Text(), "prediction_page.txt"), "");
    // Quality from water availability: row 23 filled while factor 19 was rated.
    EXPECT_EQ(t.e.L[23][1], 5);
    // Availability is 20 in period 1: 2 + 7 x 20 / 60 = 4.3, rounded to 4, and 9 - 4 gives LR 5.
    // In period 5 it is 100, beyond the last breakpoint, so the rating stays 9 and the LR is 0.
    EXPECT_EQ(t.e.L[23][5], 0);
    const std::string screen = t.ScreenText();
    for (const char* s : {"Creating calendar of LRs x factors",
                          "Finding period GLRs and determining LGSs and OVLRs",
                          "Writing final outcome ..................."})
        EXPECT_NE(screen.find(std::string(9, ' ') + s), std::string::npos) << s;
}

TEST(PredictionPage, PeriodValuesOfExtendedColdAndHeat) {
    struct Cold {
        int tmin, rain, evap, windav;
        float height, value;
        const char* what;
    };
    // The lowered values follow TMIN - 3 + 2 x height, with the change capped at +2. Height 0.5
    // gives 10 - 3 + 1 = 8, and height 3 would add 3 but gives 12. The change applies when rain is
    // below 0.7 x EVAP or wind is below 20; otherwise TMIN is used as it stands.
    const Cold cold[] = {
        {10, 10, 20, 30, 0.5f, 8, "dry, 0.5 m: TMIN - 2"},
        {10, 10, 20, 30, 3, 12, "dry, 3 m: capped at TMIN + 2"},
        {10, 50, 20, 20, 0.5f, 10, "wet, wind 20: unchanged"},
        {10, 50, 20, 19, 0.5f, 8, "wet, wind 19: lowered"},
        {10, 14, 20, 30, 0, 10, "rain 0.7 x EVAP exactly is not dry"},
        {10, 13, 20, 30, 0, 7, "just below 0.7 x EVAP"},
        {-4, 0, 1, 30, 1.25f, -4.5f, "a half"},
    };
    for (const auto& c : cold)
        EXPECT_EQ(ExtendedColdValue(c.tmin, c.rain, c.evap, c.windav, c.height), c.value) << c.what;
    // Option 1 takes TMAX itself; 0 and 2 take the mean, (31 + 20) / 2 = 25.5.
    EXPECT_EQ(HeatDamageValue(31, 20, 1), 31);
    EXPECT_EQ(HeatDamageValue(31, 20, 0), 25.5f);
    EXPECT_EQ(HeatDamageValue(31, 20, 2), 25.5f);
}

TEST(PredictionPage, QualityRow) {
    struct Case {
        float qf;
        std::string row;
    };
    // The dot for period p stands in column 8p + 21, counted from 1: column 29 for the first
    // period and 117 for the last.
    const std::string dots = [] {
        std::string s = "   Quality bypassed";
        for (int p = 1; p <= 12; ++p) s += std::string(8 * p + 21 - 1 - s.size(), ' ') + ".";
        return s;
    }();
    // Zero, negative values, fractions and numbers from 23 up bypass the quality factor. Factor 23
    // is the quality row itself, so it cannot serve as its own source.
    const Case cases[] = {{0, dots},
                          {-3, dots},
                          {23, dots},
                          {24, dots},
                          {30, dots},
                          {19.5f, dots},
                          {19, "   Quality (Reln  19 )"}};
    for (const auto& c : cases) {
        EngineRun t;
        MonthlyRun(t);
        t.e.qf = c.qf;
        PrintLrCalendar(t.e, t.run);
        const auto lines = LinesOf(t.report.Text());
        ASSERT_GE(lines.size(), 2u);
        // The quality row is the last but one line that PrintLrCalendar prints, which is why at
        // least two lines are required first.
        const std::string& row = lines[lines.size() - 2];
        EXPECT_EQ(row.substr(0, c.row.size()), c.row) << c.qf;
        // A bypassed row must match to its end; a rated row is compared by its label only, because
        // its values follow.
        if (c.row == dots) {
            EXPECT_EQ(row, dots) << c.qf;
        }
    }
}

TEST(PredictionPage, SoilQualityPass) {
    EngineRun t;
    MonthlyRun(t);
    t.e.qf = 4;
    t.e.S[4] = 30;
    t.Relationship(23, {0, 60, 999}, {2, 9});
    PrintLrCalendar(t.e, t.run);
    // The soil value does not change with the period. 30 lies halfway between the breakpoints 0
    // and 60, so the rating is 2 + 7 / 2 = 5.5, and 9 - 6 gives LR 3 throughout.
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(t.e.L[23][p], 3);  // rating 5.5 rounds to 6
    EXPECT_NE(t.report.Text().find("   Quality (Reln  4 )       3       3 "), std::string::npos);

    // Texture quality that finds horizon A too hard ends the run on this page.
    EngineRun h;
    MonthlyRun(h);
    h.e.qf = 11;
    h.e.S[31] = 20;
    h.e.S[34] = 1;
    // Replaces the quality relationship of MonthlyRun so that the value 1 is rated 0, which sets
    // soilStopFlag.
    h.Relationship(23, {1, 2, 999}, {0, 9});
    PrintLrCalendar(h.e, h.run);
    EXPECT_EQ(h.e.soilStopFlag, 1);
    // The later stages are still called after the stop and must notice the flag themselves: no GLR
    // or LGS text may appear.
    FindGlrs(h.e, h.run);
    FindSeasons(h.e, h.run);
    PrintOutcome(h.e, h.run);
    const std::string text = h.report.Text();
    EXPECT_NE(text.find("Texture too hard for root entry.  Ceasing here."), std::string::npos);
    EXPECT_EQ(text.find("GLRs"), std::string::npos);
    EXPECT_EQ(text.find("LGS"), std::string::npos);
}

TEST(PredictionPage, DevelopmentQualityPass) {
    EngineRun t;
    MonthlyRun(t);
    t.context.daysPerPeriod = 30;
    t.e.optdu = 50;
    for (int p = 1; p <= 12; ++p) t.e.dlfPc[p] = 1;
    // Cardinal temperatures far above every month: no thermal units, LR 8 in every period.
    t.Relationship(23, {40, 41, 42, 43}, {});
    t.e.qf = 18;
    // Quality from factor 18 repeats the development calculation with relationship 23. These
    // copies show that the repeat changes only row 23 and leaves the plant's own LRs and DUs as
    // they were; otherwise GLRs and season lengths would rest on the quality temperatures.
    const auto row18 = t.e.L[18];
    const auto row24 = t.e.L[24];
    const auto du = t.e.du;
    PrintLrCalendar(t.e, t.run);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(t.e.L[23][p], 8) << p;
    EXPECT_EQ(t.e.L[18], row18);
    EXPECT_EQ(t.e.L[24], row24);
    EXPECT_EQ(t.e.du, du);
    EXPECT_NE(t.report.Text().find("   Quality (Reln  18 )      8       8 "), std::string::npos);
}

TEST(FindGlrs, GreatestOfSoilAndGrowthLimitingFactors) {
    struct Case {
        int soilGlr, row, lr, glr;
        const char* what;
    };
    const Case cases[] = {
        {3, 0, 0, 3, "SOILGLR alone"},
        {1, 18, 9, 1, "thermal units do not enter"},
        {1, 23, 9, 1, "quality does not enter"},
        {1, 12, 9, 1, "day length (plant clock) does not enter"},
        {1, 13, 9, 1, "day length (management) does not enter"},
        {1, 24, 9, 9, "development units enter"},
        {1, 16, 6, 6, "extended cold enters"},
        {4, 22, 2, 4, "a lower wind LR leaves SOILGLR"},
        {0, 0, 0, 0, "all zero prints 0"},
    };
    for (const auto& c : cases) {
        // One row at most is raised, and only in period 7, so period 6 shows the plain SOILGLR
        // beside it. Row 1 carries SOILGLR for each period and has to be set along with soilGlr. A
        // row number of 0 means that no factor is raised.
        EngineRun t;
        for (auto& row : t.e.L) row.fill(0);
        t.e.soilGlr = static_cast<int16_t>(c.soilGlr);
        for (int p = 1; p <= 12; ++p) t.e.L[1][p] = t.e.soilGlr;
        if (c.row) t.e.L[c.row][7] = static_cast<int16_t>(c.lr);
        FindGlrs(t.e, t.run);
        EXPECT_EQ(t.e.glr[7], c.glr) << c.what;
        EXPECT_EQ(t.e.glr[6], c.soilGlr) << c.what;
    }
    EngineRun t;
    FindGlrs(t.e, t.run);
    EXPECT_NE(t.report.Text().find("   GLRs                     0       0 "), std::string::npos);
}

// Seasons from GLRs and DUs; every period has the given DU unless listed.
TEST(FindSeasons, LengthAndOverallRating) {
    // In LGS, 88 means that SUMDU was not reached and 99 that the plant died, at a GLR of 9 or
    // more. OVLR then repeats the 88 or takes the fatal GLR, such as 10. Kind 1 stops after period
    // 12, while kind 2 goes on with period 1.
    struct Case {
        float kind, sumdu;
        std::vector<int> du, glr;
        int start;
        float lgs;
        int ovlr;
        const char* what;
    };
    const std::vector<int> du100(12, 100), glr0(12, 0);
    const std::vector<int> glr234 = {2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4};
    const std::vector<int> death2 = {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> above9 = {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<int> glr23 = {2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3};
    const std::vector<int> du0(12, 0);
    // With DU 100 and SUMDU 250, three periods give 300, which is 50 too many, so the length is 3
    // - 50 / 100 = 2.5. A death in the period that reaches SUMDU still counts as death. With SUMDU
    // 0 or less and no DUs, the first period already suffices and its length stays 1.
    const Case cases[] = {
        {1, 250, du100, glr234, 1, 2.5f, 3, "SUMDU 250, DU 100, GLRs 2 3 4"},
        {1, 300, du100, glr234, 1, 3, 3, "reached exactly: a whole number"},
        {1, 200, du100, glr23, 1, 2, 3, "OVLR rounds halves up: 2 and 3 give 3"},
        {1, 150, du100, glr0, 12, 88, 88, "start 12 needing two periods runs out"},
        {2, 150, du100, glr0, 12, 1.5f, 0, "months average continues with period 1"},
        {2, 400, du100, death2, 11, 99, 9, "months average: 11, 12, 1, then death in 2"},
        {1, 200, du100, death2, 1, 99, 9, "death in the second period although SUMDU reached"},
        {1, 200, du100, above9, 1, 99, 10, "a GLR above 9 when SUMDU is reached"},
        {1, 50, du100, glr0, 5, .5f, 0, "half of the first period"},
        {2, 100, du0, glr0, 1, 88, 88, "120 periods without result: 88"},
        {1, 0, du0, glr0, 3, 1, 0, "SUMDU 0 and no DU: one period"},
        {1, -50, du0, glr0, 3, 1, 0, "negative SUMDU, no DU: no division by zero"},
    };
    for (const auto& c : cases) {
        EngineRun t;
        t.context.climateKind = c.kind;
        t.e.sumdu = c.sumdu;
        FillFrom(t.e.du, c.du);
        FillFrom(t.e.glr, c.glr);
        FindSeasons(t.e, t.run);
        EXPECT_EQ(t.e.lgs[c.start], c.lgs) << c.what;
        EXPECT_EQ(t.e.ovlr[c.start], c.ovlr) << c.what;
    }
}

TEST(FindSeasons, FractionOfTheLastPeriodIsKept) {
    EngineRun t;
    t.context.climateKind = 1;
    t.e.sumdu = 200;
    // Unequal DUs show that the surplus is divided by the DU of the last period, not the first.
    // From period 1, 90 + 60 + 60 = 210, so 10 / 60 is taken off 3. From period 2, four periods
    // give 240, so 40 / 60 is taken off 4.
    FillFrom(t.e.du, {90, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60});
    FillFrom(t.e.glr, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    FindSeasons(t.e, t.run);
    EXPECT_EQ(t.e.lgs[1], Keep(3 - 10.0 / 60));  // 2.8333333
    EXPECT_EQ(t.e.lgs[2], Keep(4 - 40.0 / 60));
}

TEST(PrintOutcome, LgsRowAndPerennialNotice) {
    EngineRun t;
    MonthlyRun(t);
    for (int s = 1; s <= 12; ++s) {
        // The marks 88 and 99 print like ordinary lengths, with one decimal, and 1.25 prints as
        // 1.3.
        t.e.lgs[s] = s == 1 ? 88 : s == 2 ? 2.5f : s == 3 ? 99 : 1.25f;
        t.e.ovlr[s] = 3;
    }
    PrintOutcome(t.e, t.run);
    const auto lines = LinesOf(t.report.Text());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "     ");
    EXPECT_EQ(lines[4].substr(0, 55), "   LGS (no. of periods)    88.0     2.5    99.0     1.3");
    // A label of 23 characters and twelve columns of 8.
    EXPECT_EQ(lines[4].size(), 23u + 12 * 8);

    EngineRun p;
    MonthlyRun(p);
    p.e.sumdu = 9999;
    PrintOutcome(p.e, p.run);
    EXPECT_EQ(p.report.Text(),
              "      Plant treated as perennial without growth phases.   Analysis has ceased "
              "here.\n\n");
}

// The phase lines are written only when phaseCount is set: two phases append to one PHASE.DAT, and
// the plain run at the end creates none.
TEST(PhaseSequence, GlrLgsAndSumLinesGoToThePhaseFile) {
    ScratchDir dir;
    {
        EngineRun t;
        MonthlyRun(t);
        t.context.phaseCount = 2;
        WholePage(t);
    }
    {
        EngineRun t;
        MonthlyRun(t);
        t.context.phaseCount = 2;
        t.e.sumdu = 9999;
        WholePage(t);
    }
    const auto lines = LinesOf(dir.Read("PHASE.DAT"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "GLR  7   6   4   2   3   5   7   4   2   2   4   5  \r");
    // From period 2, five periods give 255 DUs, so the length is 5 - 5 / 20 = 4.75, which the
    // four-character field cuts to 4.7. From period 10 only 205 DUs remain before the year ends,
    // hence 88.
    EXPECT_EQ(lines[1], "LGS  4   4.7 6.2 6.4 6.3 5.8 5.1 4.4 3.9 88  88  88 \r");
    EXPECT_EQ(lines[2], "SUM  250\r");
    EXPECT_EQ(lines[3].substr(0, 4), "GLR ");  // the perennial phase: GLR line only

    ScratchDir none;
    EngineRun t;
    MonthlyRun(t);
    WholePage(t);
    EXPECT_FALSE(none.Exists("PHASE.DAT"));
}

// The report file of a whole page, CR LF, and the extract the shell makes of it.
std::string ExtractOf(EngineRun& t, const ScratchDir& dir, bool toBatchFile, bool lastRun) {
    dir.Write(
        "TAV.OUT", "\f\r\n" + [&] {
            std::string s = t.report.Text();
            std::string out;
            for (char ch : s) {
                if (ch == '\n') out += '\r';
                out += ch;
            }
            return out;
        }());
    LineFile report("TAV.OUT");
    // Stops just after the page's title line, which is where ExtractLastLines starts to copy. The
    // check for the end keeps the loop finite when no title is found.
    while (!report.AtEnd() && report.ReadLine().rfind("THE PREDI", 0) != 0) {
    }
    StringOut dest;
    // The page count lives in t.pages, so repeated calls with the same run continue it.
    ExtractLastLines(t.pages, report, dest, toBatchFile, lastRun);
    return dest.Text();
}

TEST(ExtractLastLines, CopiesTheGlrAndSeasonLinesOfEveryPage) {
    struct Case {
        float kind, qf, sumdu;
        std::string label;
    };
    const Case cases[] = {
        {1, 19, 250, ""},
        {3, 0, 250, "Tenday period"},
        {5, 4, 250, "Week no."},
        {2, 13, 400, ""},
        {1, 23, 250, "A label far too long for its columns"},
    };
    // Climate kind, quality factor and overlong labels or headings change the page, but the
    // extract must keep its 19 lines, each in its place.
    for (const auto& c : cases) {
        ScratchDir dir;
        EngineRun t;
        MonthlyRun(t);
        t.context.climateKind = c.kind;
        t.context.periodLabel = c.label;
        t.context.periodHeadings[3] = "A heading too long";
        t.e.qf = c.qf;
        t.e.sumdu = c.sumdu;
        WholePage(t);
        const auto page = LinesOf(t.report.Text());
        const auto out = LinesOf(ExtractOf(t, dir, true, false));
        ASSERT_EQ(out.size(), 3u + 14 + 2) << c.label;  // and the blank line and the rule
        EXPECT_EQ(out[0], "");
        // The first character of a copied line is dropped, so the extract stands one column
        // further left than the page.
        EXPECT_EQ(out[1], page[2].substr(1));
        EXPECT_EQ(out[3], "");
        EXPECT_EQ(out[4].substr(0, 40), std::string(31, ' ') + "Calendar ");
        EXPECT_EQ(out[7].substr(0, 7), "   GLRs");
        EXPECT_EQ(out[13].substr(0, 23), "   LGS (no. of periods)");
        EXPECT_EQ(out[15].substr(0, 7), "   OVLR");
        EXPECT_EQ(out[16].substr(34, 9), "For LGSs:");
        EXPECT_EQ(out[17], " ");
        EXPECT_EQ(out[18], std::string(113, '='));
    }
}

TEST(ExtractLastLines, RulesAndPageBreaks) {
    ScratchDir dir;
    EngineRun t;
    MonthlyRun(t);
    WholePage(t);
    // The calls share one count, so their order matters: this is extract 1 and the next is 2. The
    // third ends with a form feed and sets the count back to 0, and the fourth makes it 1 again.
    // The rule is 108 characters wide for the printer and 113 for the batch file.
    const std::string printer = ExtractOf(t, dir, false, false);
    EXPECT_NE(printer.find("\n\n" + std::string(108, '=') + "\n"), std::string::npos);
    EXPECT_EQ(printer.find("\f"), std::string::npos);
    const std::string batch = ExtractOf(t, dir, true, false);
    EXPECT_NE(batch.find("\n \n" + std::string(113, '=') + "\n"), std::string::npos);
    EXPECT_EQ(batch.find("\f"), std::string::npos);
    // Every third extract ends with a form feed.
    const std::string third = ExtractOf(t, dir, true, false);
    EXPECT_NE(third.find(std::string(113, '=') + "\n\f\n"), std::string::npos);
    EXPECT_EQ(t.pages.lastLinesCount, 0);
    const std::string fourth = ExtractOf(t, dir, true, false);
    EXPECT_EQ(fourth.find("\f"), std::string::npos);
    // The last run-list entry ends with a form feed and leaves the count alone.
    const std::string last = ExtractOf(t, dir, false, true);
    EXPECT_NE(last.find(std::string(108, '=') + "\n\f\n"), std::string::npos);
    EXPECT_EQ(t.pages.lastLinesCount, 1);
}

TEST(ExtractLastLines, ShortReportStopsAtItsEnd) {
    ScratchDir dir;
    dir.Write("TAV.OUT", "THE PREDICTION \r\n\r\n   PLANT file: A\r\n");
    LineFile report("TAV.OUT");
    // Takes the title line first, as ExtractLastLines expects. The report then ends after two more
    // lines; these are still copied and the rule closes the extract.
    report.ReadLine();
    ReportPages pages;
    StringOut dest;
    ExtractLastLines(pages, report, dest, true, false);
    EXPECT_EQ(dest.Text(), "\n  PLANT file: A\n" + std::string(113, '=') + "\n");
}

}  // namespace
}  // namespace tav
