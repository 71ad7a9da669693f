// The six kinds of climate file and everything a kind fixes.
#pragma once

#include <string>

#include "common/chain_context.h"

namespace tav {

struct ClimateKindInfo {
    int kind;                     // 1 to 6
    const char* periodDirectory;  // "MONTHS", "TENDAYS", "WEEKS"
    const char* dataKind;         // "ACTUAL", "AVERAGE"
    int daysPerPeriod;            // 30, 10, 7
    int periodsPerYear;           // 12, 36, 52
    const char* periodLabel;      // TAV's heading: "", "Tenday period", "Week no."
    const char* extension;        // ".CML" ...
    const char* catalogueFile;    // "MLCLIMES.NAM" ...
};

// The kind's row; nullptr for a number that is not a kind (1 to 6).
const ClimateKindInfo* ClimateKindInfoOf(int kind);

// The kind that a climate file's extension names (.CML to .CWV, in any case), or 0 when it names
// none. A name that is only an extension (".CML") is a hidden file without one: it names no kind.
int ClimateKindOfPath(const std::string& path);

// "CLIMATES/MONTHS/ACTUAL/"
std::string ClimateDirectory(const ClimateKindInfo& k);
// "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"
std::string ClimateCataloguePath(const ClimateKindInfo& k);

// Writes climateKind, climateDataKind, periodDirectory, periodLabel and daysPerPeriod together.
// `monthLabel` is the heading for monthly files: "" (TAV) or " " (MULTITAV, PHASETAV).
void SetClimateSlots(ChainContext& c, const ClimateKindInfo& k, const std::string& monthLabel);

// The catalogues and directories of plant and soil files.
inline constexpr const char* kGeneralPlantDirectory = "PLANTS/GENERAL/";
inline constexpr const char* kGeneralPlantCatalogue = "PLANTS/GENERAL/PGENERAL.NAM";
inline constexpr const char* kPhasicPlantDirectory = "PLANTS/PHASIC/TEMPDAY/";
inline constexpr const char* kPhasicPlantCatalogue = "PLANTS/PHASIC/TEMPDAY/PTEMPDAY.NAM";
inline constexpr const char* kSoilDirectory = "SOILS/";
inline constexpr const char* kSoilCatalogue = "SOILS/SOILS.NAM";

}  // namespace tav
