// The soil of each map cell: one soil file for all, or a raster of soil classes and a table that
// names the soil file of each class.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tav::map {

struct SoilChoice {
    std::string path;  // as opened
    std::string name;  // the file's name without its folder, as a report prints it
};

// The soil table: CSV with the header "class,soil", then one line per class: a whole number and
// a soil file (relative to the table's folder unless absolute). Faults are FatalErrors naming the
// table and the line.
struct SoilTable {
    std::vector<SoilChoice> soils;     // in the order of the table's lines
    std::map<long long, int> byClass;  // class value -> index into soils
};

SoilTable ParseSoilTable(const std::string& text, const std::string& path);
SoilTable ReadSoilTable(const std::string& path);

// The soil index of a cell's class value, or -1 when the value is not a class of the table.
int SoilIndexOf(const SoilTable& table, double classValue);

SoilChoice SoilChoiceFor(const std::string& path);

}  // namespace tav::map
