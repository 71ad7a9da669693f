/*
 * Checks how a soil file becomes state and how that state becomes limitation ratings (LRs).
 * SoilPlant sets the plant relationships and depths, a soil file is written under SOILS/,
 * ReadSoilFile stores its values in S and derives the vertical depths, and RateSoilFactors or
 * RateSoilQuality then rates them. The steps share the engine state t.e, so the plant values must
 * be in place before the file is read, because the soil depth is turned into a percentage of NLD.
 * Tests that call a rating function without a file fill the S entries and vertical depths by hand.
 * In the ratings checked here an LR is 9 minus the relationship's rating.
 */
#include "tav/engine/soil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "engine_run_fixture.h"
#include "tests/support/step_reports.h"

namespace tav {
namespace {

using testing::CompareGolden;
using testing::EngineRun;
using testing::Fixture;
using testing::ScratchDir;

// A soil data line: item number in columns 5-6, value in columns 60-64.
std::string DataLine(int item, const std::string& value, const std::string& what = "item") {
    // One-digit items get an extra blank so that their digit falls in column 6. The test's -1 is
    // already two characters wide and gets none.
    std::string s = "    " + std::string(item < 10 && item >= 0 ? " " : "") + std::to_string(item) +
                    ". " + what;
    // The description is cut or padded to 57 characters, so the colon is in column 58 and the
    // value field begins in column 60 however long the description is.
    s.resize(57, ' ');
    s += ": ";
    // Values are right-aligned in the five columns. A value longer than five characters gets no
    // padding and runs past column 64, since the min keeps the unsigned subtraction from wrapping.
    return s + std::string(5 - std::min<std::size_t>(5, value.size()), ' ') + value;
}

std::string SoilFileText(const std::vector<std::string>& data,
                         const std::string& site = "Test site") {
    // The line of asterisks comes before the data lines. Lines end in CR LF here, while
    // ReadsTheSiteAndTheDataLines uses bare line feeds, so both endings are covered.
    std::string s = "SOIL FILE\r\n 1.          " + site + "\r\n***\r\n";
    for (const auto& d : data) s += d + "\r\n";
    return s;
}

// Relationships 1 to 11 of a plant, NLD 100 and potential rooting depth 120.
void SoilPlant(EngineRun& t) {
    // The first list holds breakpoints and the second their ratings. A list closed by 999 has one
    // breakpoint more than it has ratings.
    t.Relationship(1, {1, 2, 3, 4, 5, 6, 999}, {1, 3, 5, 7, 9, 9});
    t.Relationship(2, {0, 50, 999}, {5, 9});
    t.Relationship(3, {0, 20, 999}, {4, 9});
    t.Relationship(4, {0, 100, 999}, {0, 9});
    t.Relationship(5, {0, .2f, 999}, {6, 9});
    t.Relationship(6, {4, 5.5f, 7, 8.5f, 999}, {2, 9, 9, 3});
    t.Relationship(7, {0, 30, 999}, {3, 9});
    t.Relationship(8, {0, .3f, 999}, {5, 9});
    t.Relationship(9, {0, 2, 8, 999}, {9, 9, 1});
    t.Relationship(10, {0, 10, 30, 999}, {9, 8, 2});
    // All eight places are used, so there is no closing 999. As LRs the classes give 1:8 2:4 3:0
    // 4:0 5:2 6:3 7:5 8:6, and the LR of 8 is what stops root entry in the tests below.
    t.Relationship(11, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 5, 9, 9, 7, 6, 4, 3});
    // NLD and the potential rooting depth are held both in a field of their own and in row 4 of T.
    // Both copies are set so that they agree.
    t.e.nld = t.e.T[4][21] = 100;
    t.e.potentialRootingDepth = t.e.T[4][22] = 120;
    t.run.soilName = "TEST.SOL";
}

TEST(ReadSoilFile, ReadsTheSiteAndTheDataLines) {
    ScratchDir dir;
    EngineRun t;
    SoilPlant(t);
    t.e.S[8] = 3.5f;  // not in the file: keeps its earlier value
    // Items 77 and -1 must be passed over without an error, and the last data line has no line
    // end.
    dir.Write("SOILS/TEST.SOL",
              "header\nmore\n 1.   Site:   Hill top\nnotes\n***\n" + DataLine(1, "4") + "\n" +
                  "    31. no colon on this line                                  99\n" +
                  DataLine(31, "20") + "\n" + DataLine(31, "25") + "\n" + DataLine(77, "5") + "\n" +
                  DataLine(-1, "5") + "\n" + DataLine(2, "") + "\n" + DataLine(4, "60"));
    // A non-zero start value shows that the blank field is stored as 0 and not skipped.
    t.e.S[2] = 7;
    ReadSoilFile(t.e, t.run);
    EXPECT_EQ(t.e.soilSiteName, "Hill top");  // from column 15
    EXPECT_EQ(t.e.S[1], 4);
    EXPECT_EQ(t.e.S[31], 25);  // the later line replaces the earlier one
    EXPECT_EQ(t.e.S[2], 0);    // a blank value field reads as 0
    EXPECT_EQ(t.e.S[8], 3.5f);
    // With NLD 100 and no slope, 60 cm is also 60 %, so the stored percentage has the same number
    // as the depth in the file.
    EXPECT_EQ(t.e.S[4], 60);
    EXPECT_NE(t.ScreenText().find("         Estimating SOIL limitation ratings (LRs 0-9)"),
              std::string::npos);
}

TEST(ReadSoilFile, SiteLineOnlyInTheFirstTenLines) {
    ScratchDir dir;
    EngineRun t;
    SoilPlant(t);
    t.e.soilSiteName = "earlier";
    std::string s;
    // Ten filler lines make the site line the eleventh. The data after the asterisks must still be
    // read.
    for (int i = 0; i < 10; ++i) s += "line\n";
    s += " 1.          Too late\n***\n" + DataLine(4, "50") + "\n";
    dir.Write("SOILS/TEST.SOL", s);
    ReadSoilFile(t.e, t.run);
    EXPECT_EQ(t.e.soilSiteName, "earlier");
    EXPECT_EQ(t.e.S[4], 50);

    // A file that ends before its site line stops the program.
    dir.Write("SOILS/TEST.SOL", "one\ntwo\n");
    EXPECT_THROW(ReadSoilFile(t.e, t.run), FatalError);
}

TEST(ReadSoilFile, VerticalDepths) {
    // c is the factor the file depths are divided by. A c of 0 in the table means that it is not
    // compared in the loop.
    struct Case {
        std::string slope, depth, da;
        float c, dv, dav, s4;
    };
    // The slope acts as an angle in degrees with c its cosine. For 12, c is 0.978: 90 / 0.978 =
    // 92.01 gives 92, and 25 / 0.978 = 25.6 gives 26. NLD is 100, so S[4] equals Dv in every row.
    const Case cases[] = {
        {"0", "40.4", "30", 1, 40, 30, 40},  // no slope: file depths rounded
        {"0", "75", "30", 1, 75, 30, 75},    // depth 75, NLD 100: 75 %
        {"60", "40", "20", 0, 80, 40, 80},   // c about 0.5 doubles the depths
        {"12", "90", "25", 0, 92, 26, 92},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        EngineRun t;
        SoilPlant(t);
        dir.Write("SOILS/TEST.SOL",
                  SoilFileText({DataLine(10, c.slope), DataLine(4, c.depth), DataLine(31, c.da)}));
        ReadSoilFile(t.e, t.run);
        // Only the level case can be compared exactly; the cosine of 60 degrees is checked with a
        // tolerance after the loop.
        if (c.c == 1) {
            EXPECT_EQ(t.e.c, 1.0f) << c.slope;
        }
        EXPECT_EQ(t.e.Dv, c.dv) << c.slope << " " << c.depth;
        EXPECT_EQ(t.e.DAv, c.dav) << c.slope;
        EXPECT_EQ(t.e.S[4], c.s4) << c.slope << " " << c.depth;
    }
    ScratchDir dir;
    EngineRun t;
    SoilPlant(t);
    // The file gives a slope but no depth, so c must be set without item 4.
    dir.Write("SOILS/TEST.SOL", SoilFileText({DataLine(10, "60")}));
    ReadSoilFile(t.e, t.run);
    EXPECT_NEAR(t.e.c, 0.5, 1e-3);
}

TEST(ReadSoilFile, AFileWithoutADepthKeepsTheEarlierDepthNotItsPercentage) {
    ScratchDir dir;
    EngineRun t;
    SoilPlant(t);
    // An NLD other than 100 makes centimetres and percentage differ, which is what this test
    // depends on.
    t.e.nld = t.e.T[4][21] = 50;
    dir.Write("SOILS/TEST.SOL", SoilFileText({DataLine(4, "40")}));
    ReadSoilFile(t.e, t.run);
    EXPECT_EQ(t.e.S[4], 80);  // 40 cm is 80 % of NLD
    // The first read left S[4] holding 80 %. If the second read took that for a depth in cm, Dv
    // would become 80 and S[4] 160, so the depth has to come from the value kept in cm.
    dir.Write("SOILS/TEST.SOL", SoilFileText({DataLine(31, "20")}));
    ReadSoilFile(t.e, t.run);
    EXPECT_EQ(t.e.Dv, 40);  // still 40 cm, not 80
    EXPECT_EQ(t.e.S[4], 80);
}

TEST(ReadSoilFile, ZeroNldIsADataError) {
    // The depth percentage is a division by NLD, so zero and negative values must end in an error,
    // not in an infinite or negative percentage.
    for (float nld : {0.0f, -10.0f}) {
        ScratchDir dir;
        EngineRun t;
        SoilPlant(t);
        // Only the field changes; T[4][21] stays at 100. The check must therefore work from nld.
        t.e.nld = nld;
        dir.Write("SOILS/TEST.SOL", SoilFileText({DataLine(4, "60")}));
        try {
            ReadSoilFile(t.e, t.run);
            ADD_FAILURE() << "no error for NLD " << nld;
        } catch (const FatalError& err) {
            // NLD is a plant value, so the message has to point to the plant file although a soil
            // file is being read.
            EXPECT_NE(std::string(err.what()).find("PLANTS/GENERAL/TEST.PLT"), std::string::npos);
            EXPECT_NE(std::string(err.what()).find("NLD"), std::string::npos);
        }
    }
}

// The texture rating with relationship 11 (class: rating 1:1 2:5 3:9 4:9 5:7 6:6 7:4 8:3).
TEST(RateSoilFactors, TextureAndRootedDepths) {
    // RA is the depth of A cut to the potential rooting depth, and RB is the remainder, or 0 when
    // B is too hard. The LR is the mean of both horizons' LRs weighted by RA and RB.
    struct Case {
        float da, db, classA, classB, potential;
        SoilOutcome outcome;
        int lr;
        float ra, rb;
        const char* what;
    };
    // In the first row RA is 30 and RB is 60 - 30 = 30, although B has no depth. LRA 4 and LRB 0
    // then give 4 x 30/60 = 2.
    const Case cases[] = {
        {30, 0, 2, 3, 60, SoilOutcome::Continue, 2, 30, 30, "B absent: LRB 0, weighted with 0"},
        {50, 30, 2, 3, 40, SoilOutcome::Continue, 4, 40, 0, "roots stay within A"},
        {20, 60, 2, 1, 80, SoilOutcome::Continue, 4, 20, 0, "B too hard: roots stay in A"},
        {20, 60, 2, 2, 50, SoilOutcome::Continue, 4, 20, 30, "same LR in both"},
        {20, 60, 2, 5, 50, SoilOutcome::Continue, 3, 20, 30, "4 x 20/50 + 2 x 30/50 = 2.8"},
        {25, 60, 5, 6, 50, SoilOutcome::Continue, 3, 25, 25, "2.5 rounds up"},
        {0, 60, 3, 1, 50, SoilOutcome::Continue, 0, 0, 0, "A absent, B too hard: LRA 0"},
        {30, 0, 0, 0, 60, SoilOutcome::Continue, 0, 30, 30, "A present without a class: LR 0"},
        {20, 60, 9, 5, 50, SoilOutcome::Continue, 4, 20, 30,
         "class above eight breakpoints: the eighth rating, LR 6; 6 x 0.4 + 2 x 0.6 = 3.6"},
        {20, 60, 1, 3, 50, SoilOutcome::TextureTooHard, 0, 0, 0, "A too hard"},
        {0, 0, 3, 3, 50, SoilOutcome::NoSoilHorizons, 0, 0, 0, "no horizons, classes given"},
    };
    for (const auto& c : cases) {
        EngineRun t;
        SoilPlant(t);
        t.e.DAv = c.da;
        t.e.S[31] = c.da;
        t.e.S[32] = c.db;
        // Deeper than every potential rooting depth in the table, so the expected RA and RB follow
        // from horizon A and the potential depth alone.
        t.e.Dv = 200;
        t.e.S[34] = c.classA;
        t.e.S[35] = c.classB;
        t.e.potentialRootingDepth = c.potential;
        t.e.S[1] = 5;
        const SoilOutcome got = RateSoilFactors(t.e, t.run);
        EXPECT_EQ(got, c.outcome) << c.what;
        EXPECT_EQ(t.e.soilStopFlag, c.outcome == SoilOutcome::Continue ? 0 : 1) << c.what;
        // After a stop only the outcome and the flag count; the zeros for lr, ra and rb in those
        // rows are fillers.
        if (got != SoilOutcome::Continue) continue;
        EXPECT_EQ(t.e.soilLr[11], c.lr) << c.what;
        EXPECT_EQ(t.e.RA, c.ra) << c.what;
        EXPECT_EQ(t.e.RB, c.rb) << c.what;
    }
}

TEST(RateSoilFactors, TextureBetweenBreakpointsStopsTheProgram) {
    EngineRun t;
    SoilPlant(t);
    t.e.S[31] = 20;
    // Texture classes must match a breakpoint. A class of 2.5 is not interpolated between 2 and 3,
    // unlike a class above the eighth breakpoint, which takes the eighth rating.
    t.e.S[34] = 2.5f;
    EXPECT_THROW(RateSoilFactors(t.e, t.run), FatalError);
    EXPECT_NE(t.ScreenText().find("Error in texture LR routine : value apparently < x"),
              std::string::npos);
}

TEST(RateSoilFactors, EarlyStops) {
    // A stop is announced on the screen in every case, but it goes into the report only when
    // phaseCount is 0.
    struct Case {
        float da, classA;
        std::string mode;
        float phaseCount;
        std::string message;
    };
    // The first and last rows stop for lack of a horizon A, the middle two because class 1 has LR
    // 8.
    const Case cases[] = {
        {0, 3, "FULL", 0, "No soil horizons. Ceasing here."},
        {20, 1, "PREDICN", 0, "Texture too hard for root entry.  Ceasing here."},
        {20, 1, "LASTLINES", 0, "Texture too hard for root entry.  Ceasing here."},
        {0, 3, "LASTLINES", 2, "No soil horizons. Ceasing here."},
    };
    for (const auto& c : cases) {
        EngineRun t;
        SoilPlant(t);
        t.context.reportMode = c.mode;
        t.context.phaseCount = c.phaseCount;
        t.e.S[31] = c.da;
        t.e.DAv = c.da;
        t.e.S[34] = c.classA;
        t.run.plantName = "WHEAT.PLT";
        t.run.soilName = "CLAY.SOL";
        t.run.climateName = "PERTH.MAL";
        EXPECT_NE(RateSoilFactors(t.e, t.run), SoilOutcome::Continue);
        const std::string names = "   PLANT file: WHEAT.PLT" + std::string(21, ' ') +
                                  "SOIL file: CLAY.SOL" + std::string(21, ' ') +
                                  "CLIMATE file: PERTH.MAL\n";
        std::string want = names + "\n         " + c.message + "\n\n";
        // LASTLINES closes the message with a rule that has no line end after it.
        if (c.mode == "LASTLINES") want += std::string(110, '=');
        // This comes last because a phase run leaves the report empty whatever the mode has added
        // above.
        if (c.phaseCount > 0) want = "";
        EXPECT_EQ(t.report.Text(), want) << c.mode;
        const std::string screen = t.ScreenText();
        EXPECT_NE(screen.find("\n         " + c.message + "\n"), std::string::npos) << screen;
    }
}

TEST(RateSoilFactors, SoilSectionGolden) {
    ScratchDir dir;
    EngineRun t;
    SoilPlant(t);
    t.run.soilName = "LOAM.SOL";
    t.context.reportMode = "SOIL";
    dir.Write("SOILS/LOAM.SOL", Fixture("SOILS/LOAM.SOL"));
    t.report.Print("\f");  // the plant section ends with a form feed
    ReadSoilFile(t.e, t.run);
    ASSERT_EQ(RateSoilFactors(t.e, t.run), SoilOutcome::Continue);
    EXPECT_EQ(t.e.soilGlr, 2);
    EXPECT_EQ(t.e.RA, 26);
    EXPECT_EQ(t.e.RB, 66);
    EXPECT_EQ(CompareGolden(t.report.Text(), "soil_section.txt"), "");

    // Other modes rate the same but write nothing.
    for (const char* mode : {"CLIMATE", "PREDICN", "LASTLINES"}) {
        EngineRun q;
        SoilPlant(q);
        q.run.soilName = "LOAM.SOL";
        q.context.reportMode = mode;
        // Reads the LOAM.SOL written above, so dir must still be in scope here.
        ReadSoilFile(q.e, q.run);
        ASSERT_EQ(RateSoilFactors(q.e, q.run), SoilOutcome::Continue);
        EXPECT_EQ(q.e.soilGlr, 2);
        EXPECT_EQ(q.report.Text(), "") << mode;
    }
}

TEST(RateSoilQuality, FillsTheQualityRow) {
    EngineRun t;
    SoilPlant(t);
    // Set directly as a percentage because no soil file is read, so the conversion from cm is not
    // run.
    t.e.S[4] = 75;  // the depth as % NLD
    t.e.S[31] = 20;
    t.e.S[32] = 60;
    t.e.DAv = 20;
    t.e.S[34] = 2;
    t.e.S[35] = 5;
    // Rating rises evenly from 0 at 0 % to 8 at 100 %, so 75 % gives 6 and an LR of 9 - 6 = 3.
    t.Relationship(23, {0, 100, 999}, {0, 8});
    // The last argument chooses the soil factor rated through relationship 23: 4 takes the depth
    // in S[4], 11 the texture of both horizons. The result does not vary with time, so it fills
    // all twelve periods of row 23.
    EXPECT_EQ(RateSoilQuality(t.e, t.run, 4), SoilOutcome::Continue);
    for (int p = 1; p <= 12; ++p) EXPECT_EQ(t.e.L[23][p], 3);  // rating 6 at 75
    EXPECT_TRUE(t.e.soilPassFlag);

    // Texture quality: relationship 23 by class, weighted over the potential rooting depth 120.
    t.Relationship(23, {1, 2, 3, 4, 5, 999}, {1, 5, 9, 9, 8});
    EXPECT_EQ(RateSoilQuality(t.e, t.run, 11), SoilOutcome::Continue);
    // LRA 4 over 20 cm, LRB 1 over 100 cm: 4/6 + 5/6 = 1.5, rounded 2.
    EXPECT_EQ(t.e.soilLr[23], 2);
    EXPECT_EQ(t.e.L[23][12], 2);
    EXPECT_EQ(t.e.RB, 100);

    t.e.S[34] = 1;  // quality LR 8 for A: the run ends
    // Class 1 has rating 1 in relationship 23 too. The stop must come from the quality rating just
    // as it does from relationship 11.
    EXPECT_EQ(RateSoilQuality(t.e, t.run, 11), SoilOutcome::TextureTooHard);
    EXPECT_EQ(t.e.soilStopFlag, 1);
}

}  // namespace
}  // namespace tav
