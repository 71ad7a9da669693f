/*
 * Keeps one constant row for each climate kind and derives paths, extension matches and context
 * slots from it. The other functions take a row, so callers first get one from ClimateKindInfoOf
 * and check it for nullptr.
 */
#include "common/climate_kind.h"

#include <cctype>

namespace tav {

namespace {

// Row i must hold kind i + 1, because the lookup by number indexes the table directly.
const ClimateKindInfo kKinds[6] = {
    {1, "MONTHS", "ACTUAL", 30, 12, "", ".CML", "MLCLIMES.NAM"},
    {2, "MONTHS", "AVERAGE", 30, 12, "", ".CMV", "MVCLIMES.NAM"},
    {3, "TENDAYS", "ACTUAL", 10, 36, "Tenday period", ".CTL", "TLCLIMES.NAM"},
    {4, "TENDAYS", "AVERAGE", 10, 36, "Tenday period", ".CTV", "TVCLIMES.NAM"},
    {5, "WEEKS", "ACTUAL", 7, 52, "Week no.", ".CWL", "WLCLIMES.NAM"},
    {6, "WEEKS", "AVERAGE", 7, 52, "Week no.", ".CWV", "WVCLIMES.NAM"},
};

}  // namespace

const ClimateKindInfo* ClimateKindInfoOf(int kind) {
    if (kind < 1 || kind > 6) return nullptr;
    return &kKinds[kind - 1];
}

int ClimateKindOfPath(const std::string& path) {
    // The directory is cut off first, so a dot in a directory name is not taken for the start of
    // an extension.
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return 0;
    std::string ext = name.substr(dot);
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const ClimateKindInfo& k : kKinds)
        if (ext == k.extension) return k.kind;
    return 0;
}

std::string ClimateDirectory(const ClimateKindInfo& k) {
    return std::string("CLIMATES/") + k.periodDirectory + "/" + k.dataKind + "/";
}

std::string ClimateCataloguePath(const ClimateKindInfo& k) {
    return ClimateDirectory(k) + k.catalogueFile;
}

void SetClimateSlots(ChainContext& c, const ClimateKindInfo& k, const std::string& monthLabel) {
    c.climateKind = static_cast<float>(k.kind);
    c.climateDataKind = k.dataKind;
    c.periodDirectory = k.periodDirectory;
    c.daysPerPeriod = static_cast<float>(k.daysPerPeriod);
    // Only the monthly kinds, with 30 days a period, take the caller's label; the others use the
    // table's.
    c.periodLabel = k.daysPerPeriod == 30 ? monthLabel : std::string(k.periodLabel);
}

}  // namespace tav
