// The one colour scale of the suite's pictures: the HTML pages and the map quick-looks colour a
// limitation rating (LR, GLR, OVLR 0 to 9) alike. Ten steps of a perceptually even sequential
// scale whose lightness falls steadily from 0 (light yellow, no limitation) to 9 (dark purple),
// so that the ratings stay apart for colour-blind readers and in grey print. The five rating
// classes take the names the report gives them; the season codes and the map's other cells have
// neutral greys of their own. No dependencies: renderers of every kind include it.
#pragma once

#include <array>
#include <cstdint>

namespace tav::palette {

struct Rgb {
    std::uint8_t r, g, b;
    // As cairo wants it: 0 to 1.
    constexpr double Red() const { return r / 255.0; }
    constexpr double Green() const { return g / 255.0; }
    constexpr double Blue() const { return b / 255.0; }
};

struct Colour {
    const char* hex;  // "#fde725"
    Rgb rgb;
};

// Ratings 0 to 9.
inline constexpr std::array<Colour, 10> kRatingColours = {{
    {"#fde725", {0xfd, 0xe7, 0x25}},
    {"#b5de2b", {0xb5, 0xde, 0x2b}},
    {"#6ece58", {0x6e, 0xce, 0x58}},
    {"#35b779", {0x35, 0xb7, 0x79}},
    {"#1f9e89", {0x1f, 0x9e, 0x89}},
    {"#26828e", {0x26, 0x82, 0x8e}},
    {"#31688e", {0x31, 0x68, 0x8e}},
    {"#3e4989", {0x3e, 0x49, 0x89}},
    {"#482878", {0x48, 0x28, 0x78}},
    {"#440154", {0x44, 0x01, 0x54}},
}};

// A rating brought into 0 to 9 (below 0 reads as 0, above 9 as 9).
constexpr int ClampRating(int rating) {
    return rating < 0 ? 0 : rating > 9 ? 9 : rating;
}

constexpr const Colour& RatingColour(int rating) {
    return kRatingColours[static_cast<std::size_t>(ClampRating(rating))];
}

inline constexpr Colour kBlackInk{"#000000", {0, 0, 0}};
inline constexpr Colour kWhiteInk{"#ffffff", {0xff, 0xff, 0xff}};

// The text colour that reads on RatingColour(rating): black on the light half, white on the dark.
constexpr const Colour& RatingInk(int rating) {
    return ClampRating(rating) <= 4 ? kBlackInk : kWhiteInk;
}

// The rating classes: 0-2 high, 3-4 moderate, 5-6 low, 7-8 nil, 9 rapid death. A class is drawn
// in the colour of its worst rating wherever one colour stands for the whole class (a legend, a
// map of classes).
struct RatingClass {
    int low, high;      // ratings of the class
    const char* name;   // "high" ...
    const char* range;  // "0-2" ...
    constexpr const Colour& ClassColour() const { return RatingColour(high); }
};
inline constexpr std::array<RatingClass, 5> kRatingClasses = {{
    {0, 2, "high", "0-2"},
    {3, 4, "moderate", "3-4"},
    {5, 6, "low", "5-6"},
    {7, 8, "nil", "7-8"},
    {9, 9, "rapid death", "9"},
}};

// The class of a rating (clamped into 0 to 9).
constexpr const RatingClass& RatingClassOf(int rating) {
    const int r = ClampRating(rating);
    for (const RatingClass& c : kRatingClasses)
        if (r <= c.high) return c;
    return kRatingClasses.back();
}

// Cells and seasons that have no rating of their own.
inline constexpr Colour kRanOut{"#e8e8e8", {0xe8, 0xe8, 0xe8}};        // LGS 88, striped
inline constexpr Colour kRanOutStripe{"#707070", {0x70, 0x70, 0x70}};  // its stripes
inline constexpr Colour kDeath{"#000000", {0, 0, 0}};                  // LGS 99
inline constexpr Colour kDeathMark{"#ffffff", {0xff, 0xff, 0xff}};     // its cross
inline constexpr Colour kNoSeason{"#595959", {0x59, 0x59, 0x59}};      // no start rates
inline constexpr Colour kPerennial{"#a6a6a6", {0xa6, 0xa6, 0xa6}};     // no seasons to rate
inline constexpr Colour kNodata{"#d9d9d9", {0xd9, 0xd9, 0xd9}};        // outside the data
// Every start is in the sowing window ("any start"), in a picture of starting periods.
inline constexpr Colour kAnyStart{"#ffffff", {0xff, 0xff, 0xff}};

// The names legends give the cells without a rating.
inline constexpr const char* kNoSeasonName = "no season";
inline constexpr const char* kAnyStartName = "any start";
inline constexpr const char* kPerennialName = "perennial: no seasons to rate";

}  // namespace tav::palette
