// The units a climate table may give its values in, and their conversion to the units of the
// climate file (mm, MJ/m^2/day, degrees C, km/hr), made before a value is checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tav {

// One unit of a group of items: its name on the command line and how a value in it becomes a
// value in the file's unit: (v + offset) x factor, in single precision.
struct TableUnit {
    const char* name;
    const char* meaning;
    double offset;
    float factor;
};

struct TableUnitGroup {
    const char* option;  // "--solar-unit"
    std::vector<int> items;
    std::vector<TableUnit> units;  // the first is the file's own unit
};

// The four groups: water depths (rain, evap, irrig), solar radiation, temperatures, winds.
const std::vector<TableUnitGroup>& TableUnitGroups();

// The unit chosen for each group, by index into its units (0: the file's own).
struct TableUnits {
    std::vector<int> chosen = std::vector<int>(TableUnitGroups().size(), 0);
    bool Any() const;
};

// The index of the unit of that name in the group, or nullopt.
std::optional<int> FindTableUnit(const TableUnitGroup& group, const std::string& name);

// The value of climate item `item` given in the chosen unit, in the file's unit.
float ToFileUnit(const TableUnits& units, int item, float value);

}  // namespace tav
