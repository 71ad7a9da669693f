/*
 * Holds the table of units a climate table may use and turns a value in a chosen unit into the
 * file's own. TableUnits keeps one index per group, in the order of TableUnitGroups, so the order
 * of groups and of units inside a group is part of the contract. FindTableUnit gives such an index
 * for a typed name, and ToFileUnit applies it.
 */
#include "climate/table_units.h"

#include <algorithm>

#include "common/arith.h"

namespace tav {

const std::vector<TableUnitGroup>& TableUnitGroups() {
    // Unit 0 of each group has offset 0 and factor 1, which is why index 0 can stand for no
    // conversion.
    static const std::vector<TableUnitGroup> groups = {
        {"--water-unit",
         {1, 2, 3},
         {{"mm", "millimetres", 0, 1},
          {"cm", "centimetres", 0, Kf(10)},
          {"in", "inches", 0, Kf(25.4)}}},
        {"--solar-unit",
         {6},
         {{"mj", "MJ/m^2/day", 0, 1},
          {"kj", "kJ/m^2/day", 0, Kf(0.001)},
          {"cal", "cal/cm^2/day (langleys a day)", 0, Kf(0.04184)},
          {"wm2", "W/m^2, the day's mean", 0, Kf(0.0864)},
          {"kwh", "kWh/m^2/day", 0, Kf(3.6)}}},
        {"--temp-unit",
         {7, 8, 9},
         {{"c", "degrees C", 0, 1},
          {"f", "degrees F", -32, Kf(5.0 / 9.0)},
          {"k", "kelvin", -Kf(273.15), 1}}},
        {"--wind-unit",
         {10, 11},
         {{"kmh", "km/hr", 0, 1},
          {"ms", "m/s", 0, Kf(3.6)},
          {"knots", "knots", 0, Kf(1.852)},
          {"mph", "miles an hour", 0, Kf(1.609344)}}},
    };
    return groups;
}

bool TableUnits::Any() const {
    return std::any_of(chosen.begin(), chosen.end(), [](int c) { return c != 0; });
}

std::optional<int> FindTableUnit(const TableUnitGroup& group, const std::string& name) {
    for (std::size_t u = 0; u < group.units.size(); ++u)
        if (name == group.units[u].name) return static_cast<int>(u);
    return std::nullopt;
}

float ToFileUnit(const TableUnits& units, int item, float value) {
    const auto& groups = TableUnitGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& items = groups[g].items;
        if (std::find(items.begin(), items.end(), item) == items.end()) continue;
        const int chosen = units.chosen.at(g);
        if (chosen == 0) return value;
        const TableUnit& u = groups[g].units.at(static_cast<std::size_t>(chosen));
        // The offset goes in before the factor: 50 degrees F gives (50 - 32) x 5/9 = 10 degrees C.
        return Keep((static_cast<double>(value) + u.offset) * u.factor);
    }
    // An item that belongs to no group has no unit to choose and passes unchanged.
    return value;
}

}  // namespace tav
