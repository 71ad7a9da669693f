// The sowing window: every start that reaches the best OVLR, coded seasons left out, and how the
// window is named; the class palette's classes.
#include "tav/render/sowing_window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tav/render/class_palette.h"

namespace tav::render {
namespace {

const std::array<std::string, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Element i is the value for start i + 1, as the arrays count from 0 and the starts from 1.
std::array<float, 12> Lgs(float v) {
    std::array<float, 12> a;
    a.fill(v);
    return a;
}

TEST(SowingWindow, HoldsEveryStartOfTheBestOvlr) {
    // first is the lowest start number in the window, not the start its text opens with: the
    // window that wraps round has first 1 and reads Nov-Feb. An empty window has size 0 and first
    // 0.
    struct Case {
        const char* what;
        std::array<float, 12> lgs;
        std::array<int16_t, 12> ovlr;
        int ovlr_best, size, first;
        std::vector<int> starts;
        std::string text;
    };
    auto lgs = Lgs(6.0f);
    auto someCoded = lgs;
    // Values of 88 and 99 are codes, not season lengths. January and December have OVLR 0 here,
    // yet the best must be the 4 of February and March.
    someCoded[0] = 99.0f;  // the lowest OVLR, but a death: not in the window
    someCoded[11] = 88.0f;
    const std::vector<Case> cases = {
        {"all tie",
         lgs,
         {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         2,
         12,
         1,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         "any start"},
        {"one best", lgs, {5, 5, 5, 5, 1, 5, 5, 5, 5, 5, 5, 5}, 1, 1, 5, {5}, "May"},
        {"a run", lgs, {5, 5, 5, 5, 3, 3, 5, 5, 5, 5, 5, 5}, 3, 2, 5, {5, 6}, "May-Jun"},
        {"two runs", lgs, {5, 5, 3, 5, 3, 3, 5, 5, 5, 5, 5, 5}, 3, 3, 3, {3, 5, 6}, "Mar, May-Jun"},
        {"wraps round",
         lgs,
         {2, 2, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2},
         2,
         4,
         1,
         {1, 2, 11, 12},
         "Nov-Feb"},
        {"codes left out",
         someCoded,
         {0, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6, 0},
         4,
         2,
         2,
         {2, 3},
         "Feb-Mar"},
        {"no season", Lgs(99.0f), {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 9, 0, 0, {}, "no season"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SowingWindow w = SowingWindowOf(c.lgs, c.ovlr);
        EXPECT_EQ(w.ovlr, c.ovlr_best);
        EXPECT_EQ(w.size, c.size);
        EXPECT_EQ(w.first, c.first);
        EXPECT_EQ(w.Starts(), c.starts);
        std::uint16_t mask = 0;
        // Start s is bit s - 1, so May and June (5 and 6) give 16 + 32 = 48.
        for (int s : c.starts) mask = static_cast<std::uint16_t>(mask | 1u << (s - 1));
        EXPECT_EQ(w.mask, mask);
        EXPECT_EQ(WindowText(w, kMonths, true), c.text);
    }
}

TEST(SowingWindow, TextWrapsOnlyWhenTheColumnsMakeAYear) {
    // The labels carry a leading blank, which the window text must drop.
    const std::array<std::string, 12> tenDays = {" 13", " 14", " 15", " 16", " 17", " 18",
                                                 " 19", " 20", " 21", " 22", " 23", " 24"};
    const std::array<int16_t, 12> ovlr = {2, 2, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2};
    // The same window is named twice. With twelve ten-day columns the last is not followed by the
    // first, so the two ends stay separate runs; with months December leads into January and they
    // join.
    const SowingWindow w = SowingWindowOf(Lgs(6.0f), ovlr);
    EXPECT_EQ(WindowText(w, tenDays, false), "13-14, 23-24");
    EXPECT_EQ(WindowText(w, kMonths, true), "Nov-Feb");
}

TEST(SowingWindow, PeriodOfYearFromLabels) {
    struct Case {
        const char* label;
        // A result of 0 means that the label names no period. Month names count only with 12
        // periods a year, numbers must lie from 1 to perYear, and a number too large for an int
        // must also give 0.
        int perYear, want;
    } cases[] = {{"Jan", 12, 1},  {" Dec ", 12, 12}, {"mar", 12, 3},        {" 13", 36, 13},
                 {" 52", 52, 52}, {" 53", 52, 0},    {"", 12, 0},           {"Xyz", 12, 0},
                 {"Jan", 36, 0},  {"0", 36, 0},      {"99999999999", 52, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PeriodOfYearFromLabel(c.label, c.perYear), c.want);
    }
}

TEST(ClassPalette, ClassesCoverEveryRatingOnceAndDarkenSteadily) {
    // next is the lowest rating not yet covered, so a gap or an overlap between neighbouring
    // classes fails the comparison with c.low.
    int next = 0;
    for (const palette::RatingClass& c : palette::kRatingClasses) {
        EXPECT_EQ(c.low, next);
        for (int r = c.low; r <= c.high; ++r) EXPECT_EQ(&palette::RatingClassOf(r), &c);
        next = c.high + 1;
    }
    EXPECT_EQ(next, 10);
    // Ratings outside 0 to 9 are taken to the nearest end class.
    EXPECT_STREQ(palette::RatingClassOf(-3).name, "high");
    EXPECT_STREQ(palette::RatingClassOf(42).name, "rapid death");
    // Lightness falls from 0 to 9, so the scale reads in grey print.
    double last = 1e9;
    for (int r = 0; r <= 9; ++r) {
        const palette::Rgb c = palette::RatingColour(r).rgb;
        // The Rec. 709 weights for red, green and blue. Each rating must be strictly darker than
        // the one before, also within a class.
        const double luma = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
        EXPECT_LT(luma, last) << "rating " << r;
        last = luma;
    }
}

}  // namespace
}  // namespace tav::render
