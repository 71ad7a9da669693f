/*
 * Checks the text layout of the phase file: the four-character field, the twelve-period line built
 * from such fields, the SUM line, which may grow past that width, and appending to disk, where
 * each line is ended with CR LF.
 */
#include "formats/phase_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_run_fixture.h"

namespace tav {
namespace {

using testing::ScratchDir;

TEST(PhaseFile, FieldsOfFourCharacters) {
    struct Case {
        float v;
        const char* field;
    };
    // Long values are cut, not rounded: 10.5 gives " 10." and 1234 loses its last digit.
    const Case cases[] = {
        {2.5f, " 2.5"}, {5.333333f, " 5.3"}, {10.5f, " 10."}, {88, " 88 "},    {99, " 99 "},
        {0.5f, " .5 "}, {0, " 0  "},         {1234, " 123"},  {-2.5f, "-2.5"}, {120, " 120"},
    };
    for (const auto& c : cases) EXPECT_EQ(PhaseField(c.v), c.field) << c.v;
}

TEST(PhaseFile, Lines) {
    PeriodInts du{};
    du.fill(120);
    EXPECT_EQ(PhaseLine("DU ", du),
              "DU " + std::string() + " 120 120 120 120 120 120 120 120 120 120 120 120");
    // Three characters of tag and twelve fields of four: 3 + 48 = 51.
    EXPECT_EQ(PhaseLine("DU ", du).size(), 51u);
    PeriodInts glr{};
    EXPECT_EQ(PhaseLine("GLR ", glr), "GLR  0   0   0   0   0   0   0   0   0   0   0   0  ");
    // Element 1 is the first field printed; element 0 does not appear. A minus sign takes the
    // field's leading blank, so -3 stands directly after 123.
    glr[1] = 1234;
    glr[2] = -3;
    glr[3] = 9;
    EXPECT_EQ(PhaseLine("GLR ", glr).substr(0, 16), "GLR  123-3   9  ");
    PeriodFloats lgs{};
    lgs.fill(88);
    lgs[1] = 99;
    lgs[2] = 2.5f;
    lgs[3] = 0.5f;
    EXPECT_EQ(PhaseLine("LGS ", lgs), "LGS  99  2.5 .5  88  88  88  88  88  88  88  88  88 ");
}

TEST(PhaseFile, SumLineKeepsTheWholeValue) {
    EXPECT_EQ(PhaseSumLine(45), "SUM  45 ");
    EXPECT_EQ(PhaseSumLine(250), "SUM  250");
    EXPECT_EQ(PhaseSumLine(1234), "SUM  1234");
    EXPECT_EQ(PhaseSumLine(12500), "SUM  12500");
    EXPECT_EQ(PhaseSumLine(7), "SUM  7  ");
    EXPECT_EQ(PhaseSumLine(-5), "SUM -5  ");
}

TEST(PhaseFile, AppendCreatesThenAppends) {
    ScratchDir dir;
    EXPECT_FALSE(dir.Exists("PHASE.DAT"));
    AppendPhaseLine("PHASE.DAT", "DU  1");
    AppendPhaseLine("PHASE.DAT", "GLR  2");
    EXPECT_EQ(dir.Read("PHASE.DAT"), "DU  1\r\nGLR  2\r\n");
}

}  // namespace
}  // namespace tav
