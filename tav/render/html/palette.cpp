/*
 * Turns a limitation rating into the fill, text colour and class word that the charts share. Each
 * lookup goes through Clamp first, so a rating of 12 is drawn and worded as 9 and the array index
 * stays within 0 to 9.
 */
#include "tav/render/html/palette.h"

#include <algorithm>
#include <array>

namespace tav::html {

namespace {

// Ten steps of a perceptually even sequential scale (light yellow to dark purple).
constexpr std::array<const char*, 10> kFills = {"#fde725", "#b5de2b", "#6ece58", "#35b779",
                                                "#1f9e89", "#26828e", "#31688e", "#3e4989",
                                                "#482878", "#440154"};

int Clamp(int lr) {
    return std::clamp(lr, 0, 9);
}

}  // namespace

const char* RatingFill(int lr) {
    return kFills[static_cast<std::size_t>(Clamp(lr))];
}

// The switch to white at 5 depends on how dark the steps of kFills are; change both together.
const char* RatingInk(int lr) {
    return Clamp(lr) <= 4 ? "#000000" : "#ffffff";
}

const char* RatingClass(int lr) {
    const int r = Clamp(lr);
    if (r <= 2) return "high";
    if (r <= 4) return "moderate";
    if (r <= 6) return "low";
    if (r <= 8) return "nil";
    return "rapid death";
}

}  // namespace tav::html
