/*
 * Checks the day lengths that go into a climate file: which day of the year stands for each
 * column, how many hours that day has at a latitude, and how the hours become text. Most expected
 * values are literal tables, compared with the twelve texts made from a kind of file, a first
 * period and a latitude. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "formats/day_length.h"

namespace tav {
namespace {

using Texts = std::vector<std::string>;

// Each expected value gets the leading blank of the free format.
Texts Spaced(const std::vector<const char*>& values) {
    // The tables below can then show bare numbers, while the blank in front is still compared:
    // "10.4" is expected as " 10.4".
    Texts t;
    for (const char* v : values) t.push_back(std::string(" ") + v);
    return t;
}

Texts DayLengthTexts(int kind, int start, int latitude) {
    // The lookup result is dereferenced unchecked, so callers pass only kinds that exist, 1 to 6.
    const auto a = DayLengths(*ClimateKindInfoOf(kind), start, latitude);
    return Texts(a.begin(), a.end());
}

TEST(ClimateDayLength, DaysNearTheMiddleOfEachPeriodWrapRoundTheYear) {
    // The year's length depends on the kind. Months from 12 give 346, then 346 + 30 = 376, which
    // comes back as 16, a year of 360 days. Weeks from 50 reach 362, then 369, which comes back as
    // 5, a year of 364 days.
    struct Case {
        int kind, start;
        std::vector<int> days;  // columns 1, 2, ...
    } cases[] = {
        {1, 1, {16, 46, 76, 106, 136, 166, 196, 226, 256, 286, 316, 346}},
        {1, 12, {346, 16, 46}},
        {3, 1, {6, 16, 26}},
        {4, 35, {346, 356, 6, 16}},
        {5, 50, {348, 355, 362, 5, 12}},
        {6, 1, {5, 12, 19}},
    };
    for (const Case& c : cases)
        for (std::size_t j = 0; j < c.days.size(); ++j)
            EXPECT_EQ(DayLengthDay(*ClimateKindInfoOf(c.kind), c.start, static_cast<int>(j) + 1),
                      c.days[j])
                << "kind " << c.kind << " start " << c.start << " column " << j + 1;
}

TEST(ClimateDayLength, MonthlyFilesStartingInJanuary) {
    // The parentheses make twelve equal strings: at the equator every month has the same text.
    EXPECT_EQ(DayLengthTexts(1, 1, 0), Texts(12, " 12.8"));
    EXPECT_EQ(DayLengthTexts(1, 1, 43), Spaced({"10.4", "11.5", "12.9", "14.4", "15.7", "16.5",
                                                "16.1", "15.0", "13.5", "12.1", "10.8", "10.1"}));
    EXPECT_EQ(DayLengthTexts(1, 1, -43), Spaced({"16.0", "14.7", "13.2", "11.8", "10.6", "10.0",
                                                 "10.3", "11.3", "12.6", "14.1", "15.5", "16.4"}));
    // The kind of average data gives the same texts.
    EXPECT_EQ(DayLengthTexts(2, 1, -43), DayLengthTexts(1, 1, -43));
    const Texts at60 = DayLengthTexts(1, 1, 60);
    EXPECT_EQ(at60[5], " 22.2");
    EXPECT_EQ(at60[11], " 7.9");  // below 10 hours: 4 characters
}

TEST(ClimateDayLength, OtherStartsAndTimeSteps) {
    // This is the January row for 43 N turned by one place, December's 10.1 now coming first.
    EXPECT_EQ(DayLengthTexts(1, 12, 43), Spaced({"10.1", "10.4", "11.5", "12.9", "14.4", "15.7",
                                                 "16.5", "16.1", "15.0", "13.5", "12.1", "10.8"}));
    EXPECT_EQ(DayLengthTexts(3, 1, 43), Spaced({"10.2", "10.4", "10.7", "11.1", "11.5", "11.9",
                                                "12.4", "12.9", "13.4", "13.9", "14.4", "14.9"}));
    EXPECT_EQ(DayLengthTexts(4, 30, -20), Spaced({"13.4", "13.6", "13.7", "13.9", "14.0", "14.1",
                                                  "14.1", "14.0", "13.9", "13.8", "13.6", "13.5"}));
    EXPECT_EQ(DayLengthTexts(5, 50, 52), Spaced({"9.1", "9.1", "9.1", "9.2", "9.4", "9.7", "10.0",
                                                 "10.3", "10.7", "11.1", "11.6", "12.0"}));
    EXPECT_EQ(DayLengthTexts(6, 1, -35), Spaced({"15.3", "15.2", "15.1", "14.9", "14.6", "14.4",
                                                 "14.1", "13.9", "13.6", "13.4", "13.1", "12.8"}));
}

TEST(ClimateDayLength, TextIsCutAfterTheFirstDecimalNeverRounded) {
    // Rounding would give 12.9 here and 13.0 for the next value.
    EXPECT_EQ(DayLengthText(12.8715f), " 12.8");
    EXPECT_EQ(DayLengthText(12.99999f), " 12.9");
    EXPECT_EQ(DayLengthText(9.87f), " 9.8");
    // A whole number is written without a point, so there is no decimal to cut.
    EXPECT_EQ(DayLengthText(13.0f), " 13");
}

TEST(ClimateDayLength, StaysFiniteWithinAndBeyondTheLatitudeLimit) {
    for (int latitude = -60; latitude <= 60; ++latitude)
        for (int day = 1; day <= 364; ++day) {
            // A NaN fails both comparisons, so the bounds catch it too.
            const float h = CivilDayLength(latitude, day);
            ASSERT_TRUE(h > 0 && h < 24) << latitude << " " << day;
        }
    // No hour angle beyond the polar circles: whole day or whole night, never a NaN.
    EXPECT_EQ(CivilDayLength(80, 166), 24.0f);
    EXPECT_EQ(CivilDayLength(80, 346), 0.0f);
}

TEST(ClimateDayLength, CorrectedValueKeepsWithinItsFileField) {
    // The field has six characters: " 12.345" has seven and loses its last one, while 1234.56
    // would end as " 1234." and drops the point as well.
    struct Case {
        float value;
        const char* text;  // "" refused
    } cases[] = {
        {11.25f, " 11.25"},                         // fits: written whole, not cut
        {13.0f, " 13"},                             //
        {12.345f, " 12.34"},                        // cut to the field
        {-12.345f, "-12.34"}, {1234.56f, " 1234"},  // the point would be the last character
        {32767.4f, " 32767"}, {0.0f, " 0"},
        {1.5e-8f, ""},  // exponent form: no cut keeps its magnitude
    };
    for (const Case& c : cases) EXPECT_EQ(CorrectedDayLengthText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tav
