// Short keys of the factors for tables and scripts (`brief_cold` for "Fact15. Brief cold"), and
// the kind of each: what a reader groups the factors by.
#pragma once

#include <array>

namespace tav::render {

struct FactorKey {
    int number;        // 1 to 24
    const char* key;   // "brief_cold"
    const char* kind;  // "soil", "climate", "water", "units", "quality"
};

inline constexpr std::array<FactorKey, 24> kFactorKeys = {{
    {1, "aeration", "soil"},
    {2, "base_saturation", "soil"},
    {3, "cec", "soil"},
    {4, "depth", "soil"},
    {5, "nitrogen", "soil"},
    {6, "ph", "soil"},
    {7, "phosphorus", "soil"},
    {8, "potassium", "soil"},
    {9, "salinity", "soil"},
    {10, "slope", "soil"},
    {11, "texture", "soil"},
    {12, "daylength_plant_clock", "climate"},
    {13, "daylength_management", "climate"},
    {14, "solar_radiation", "climate"},
    {15, "brief_cold", "climate"},
    {16, "extended_cold", "climate"},
    {17, "heat_damage", "climate"},
    {18, "thermal_units", "units"},
    {19, "water_availability", "water"},
    {20, "waterlogging", "water"},
    {21, "flooding", "water"},
    {22, "wind_damage", "climate"},
    {23, "quality", "quality"},
    {24, "development_units", "units"},
}};

// The key of the calendar's SOILGLR row (row 1 of the prediction page).
inline constexpr const char* kSoilGlrKey = "soil_glr";

// The key of factor f (1 to 24); "" for any other number.
constexpr const char* FactorKeyOf(int f) {
    return f >= 1 && f <= 24 ? kFactorKeys[static_cast<std::size_t>(f - 1)].key : "";
}

}  // namespace tav::render
