#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace tav {
namespace {

struct FreeCase {
    float value;
    const char* text;
};

TEST(FreeFormat, PlainAndExponentForms) {
    const FreeCase cases[] = {
        {0.0f, " 0"},
        {-2.5f, "-2.5"},
        {1234567.0f, " 1234567"},
        {0.25f, " .25"},
        {0.5f, " .5"},
        {-0.5f, "-.5"},
        {50.0f, " 50"},
        {0.1f, " .1"},  // the float 0.100000001 has 7 digits ".1000000"
        {2.0833333f, " 2.083333"},
        {1.0f / 3.0f, " .3333333"},
        {5.333333f, " 5.333333"},
        {12.5f, " 12.5"},
        {-12.34f, "-12.34"},
        {88.0f, " 88"},
        {9999.0f, " 9999"},
        {9999999.0f, " 9999999"},        // the largest whole number of the plain form
        {10000000.0f, " 1E+07"},         // 10^7 starts the exponent form
        {12345678.0f, " 1.234568E+07"},  // rounded to 7 significant digits
        {-25000000.0f, "-2.5E+07"},
        {0.0000001f, " .0000001"},  // seven places after the point still plain
        {0.00000012f, " 1.2E-07"},  // eight places would be needed: exponent form
        {0.001234567f, " 1.234567E-03"},
        {0.0012f, " .0012"},
        {1e-20f, " 1E-20"},
        {FLT_MAX, " 3.402823E+38"},
    };
    for (const FreeCase& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(FreeFormat, ItemsCarryOneTrailingBlankAndIntegersNoPoint) {
    EXPECT_EQ(NumberItem(50), " 50 ");
    EXPECT_EQ(IntItem(0), " 0 ");
    EXPECT_EQ(IntItem(-32768), "-32768 ");
    EXPECT_EQ(IntText(32767), " 32767");
    EXPECT_EQ("dash - " + NumberItem(50), "dash -  50 ");  // two blanks between the dash and 50
}

struct TemplateCase {
    const char* tmpl;
    double value;
    const char* text;
};

TEST(PrintTemplates, RoundAlignAndOverflow) {
    const TemplateCase cases[] = {
        {"######.#", 1234.56f, "  1234.6"},
        {"###.#", -12.34f, "-12.3"},
        {"###.#", 1234.0f, "%1234.0"},
        {"###.#", -1234.0f, "%-1234.0"},
        {"####.#", 2.25f, "   2.3"},  // an exact binary half goes away from zero
        {"####.#", -2.25f, "  -2.3"},
        {"####.#", 1.15f, "   1.1"},  // the float is 1.1499999762: rounds down
        {"###.#", 0.25f, "  0.3"},    // a 0 in front of the point where there is room
        {"###.#", 0.0f, "  0.0"},
        {"###.#", -0.04f, "  0.0"},  // a value that rounds to zero shows no minus sign
        {"#####.##", 0.5f, "    0.50"},
        {"#####.##", 0.41f, "    0.41"},
        {"#####.#", 99999.96f, "%100000.0"},
        {"######.#", 88.0f, "    88.0"},
        {"######.#", 2.5f, "     2.5"},
        {"#####", 12.5, "   13"},
        {"####", 1234, "1234"},
        {"####", 12345, "%12345"},
        {"#####", -4.5, "   -5"},
    };
    for (const TemplateCase& c : cases)
        EXPECT_EQ(FormatTemplate(c.tmpl, c.value), c.text) << c.tmpl << " " << c.value;
}

TEST(PrintTemplates, FourCharacterTextField) {
    EXPECT_EQ(TextField4(IntText(7)), " 7  ");
    EXPECT_EQ(TextField4(IntText(9999)), " 999");
    EXPECT_EQ(TextField4(IntText(-12345)), "-123");
    EXPECT_EQ(TextField4(NumberText(0.5f)), " .5 ");
    EXPECT_EQ(TextField4(""), "    ");
}

TEST(ReadNumber, FieldsOfDataFiles) {
    struct C {
        const char* field;
        double value;
    } cases[] = {
        {"      12", 12}, {"   -3.5 ", -3.5}, {"", 0},          {"        ", 0},
        {"1 2", 12},      {"12abc", 12},      {"abc", 0},       {"-", 0},
        {".5", 0.5},      {"1E3", 1000},      {"2.5e-1", 0.25}, {"1E", 1},
        {"  999", 999},   {"+7", 7},          {"3.1.4", 3.1},   {"1d2", 100},
    };
    for (const C& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.field), c.value) << c.field;
    EXPECT_EQ(ReadNumber("1e999"), FLT_MAX);
    EXPECT_EQ(ReadNumber("-1e999"), -FLT_MAX);
}

TEST(ParseEntry, TypedAnswers) {
    EXPECT_EQ(ParseEntry(""), 0.0);
    EXPECT_EQ(ParseEntry("   "), 0.0);
    EXPECT_EQ(ParseEntry(" 7 "), 7.0);
    EXPECT_EQ(ParseEntry("2.5"), 2.5);
    EXPECT_EQ(ParseEntry("-1"), -1.0);
    EXPECT_FALSE(ParseEntry("abc"));
    EXPECT_FALSE(ParseEntry("7x"));
    EXPECT_FALSE(ParseEntry("1 2"));
    EXPECT_FALSE(ParseEntry("1e40"));  // beyond a single's range
    EXPECT_FALSE(ParseEntry("."));
}

TEST(TextHelpers, UpperCaseTrimAndMid) {
    EXPECT_EQ(UpperCase("site1.cml"), "SITE1.CML");
    EXPECT_EQ(UpperCase("\xe9t\xe9"), "\xe9T\xe9");  // only a to z change
    EXPECT_EQ(TrimRight("WHEAT.PLT   "), "WHEAT.PLT");
    EXPECT_EQ(TrimRight("    "), "");
    EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(MidText("abc", 16), "");
    EXPECT_EQ(MidText("abc", 3, 10), "c");
}

}  // namespace
}  // namespace tav
