// Plant files as TAV reads them, then a whole run of the engine on what was read (a fixed soil and
// a fixed monthly climate file): the relationships and key values of a plant file reach every
// step, so no plant file may crash a step or bring a NaN or an infinity into the report.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/text_out.h"
#include "fuzz/fuzz_support.h"
#include "tav/engine/climate_page.h"
#include "tav/engine/factors.h"
#include "tav/engine/plant_file.h"
#include "tav/engine/prediction_page.h"
#include "tav/engine/run_driver.h"
#include "tav/engine/soil.h"
#include "tav/render/text/run_context.h"
#include "tav/render/text/run_report.h"

namespace {

// Held constant, as is the climate below, so that the plant file bytes and their count are what
// varies between inputs.
const char* kSoil =
    "SOIL FILE\r\n"
    " 1. Site:     Deep loam\r\n"
    "*** Data lines follow\r\n"
    "     1. Aeration                                        :      5\r\n"
    "     2. Base saturation                                 :     80\r\n"
    "     3. CEC                                             :     15\r\n"
    "     4. Soil depth                                      :    150\r\n"
    "     5. Total nitrogen                                  :   0.15\r\n"
    "     6. pH                                              :    6.5\r\n"
    "     7. Phosphorus                                      :     20\r\n"
    "     8. Potassium                                       :    0.4\r\n"
    "     9. Salinity                                        :    0.5\r\n"
    "    10. Slope                                           :      1\r\n"
    "    31. DA                                              :     30\r\n"
    "    32. DB                                              :     90\r\n"
    "    33. DI                                              :     60\r\n"
    "    34. Texture A                                       :      4\r\n"
    "    35. Texture B                                       :      4\r\n"
    "    37. AWC A                                           :     17\r\n"
    "    38. AWC B                                           :     15\r\n"
    "    39. DRWC A                                          :      8\r\n"
    "    40. DRWC B                                          :      6\r\n"
    "    41. DRWC I                                          :      8\r\n";

// The columns run from September to August. Rainfall exceeds evaporation from September to
// February and falls short of it from March on, the lowest temperatures are below zero from
// November to March, and February alone has flooding, so one file takes the engine through wet,
// dry, cold and hot months.
const char* kClimate =
    "***CLIMATE FILE*** - SITE.CML\r\n"
    " 1. CLIMATE site:  Sample site\r\n"
    "*** DATA\r\n"
    "                             MONTHS - ACTUAL\r\n"
    "\r\n"
    "Sep   Oct   Nov   Dec   Jan   Feb   Mar   Apr   May   Jun   Jul   Aug\r\n"
    "\r\n"
    "CLIM 1. Rainfall (mm)\r\n"
    " 56    105   87    61    67    42    31    24    34    50    65    59\r\n"
    "CLIM 2. Evaporation (mm)\r\n"
    " 55    32    15    9     11    19    38    58    82    95    102   82\r\n"
    "CLIM 3. Irrigation (mm)\r\n"
    " 0     0     0     0     0     0     0     0     0     0     0     0\r\n"
    "CLIM 4. Flooding\r\n"
    " 0     0     0     0     0     1     0     0     0     0     0     0\r\n"
    "CLIM 5. Daylength\r\n"
    " 13.9  11.9  10.2  9.1   9.6   11.1  13.0  15.1  17.1  18.3  17.7  16.0\r\n"
    "CLIM 6. Solar radiation\r\n"
    " 10    6     3     2     2     5     8     13    16    18    17    15\r\n"
    "CLIM 7. Temp. max\r\n"
    " 19    15    11    8     6     8     11    14    18    21    24    38\r\n"
    "CLIM 8. Temp. min\r\n"
    " 10    8     5     2     0     1     3     5     8     11    14    13\r\n"
    "CLIM 9. Temp. lowest\r\n"
    " 5     2    -1    -4    -9    -7    -3     0     3     6     10    8\r\n"
    "CLIM10. Wind average\r\n"
    " 13    15    16    17    17    17    17    15    14    13    12    12\r\n"
    "CLIM11. Wind extreme\r\n"
    " 70    80    90    95    95    90    85    75    70    65    60    65\r\n";

void WriteText(const std::string& path, const char* text) {
    std::string s(text);
    tav::fuzz::Serve(path, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// A number printed as "NaN" or "INF" on a report line that is not an identification line of the
// plant file (those are copied as they stand, six blanks in front).
bool PrintsNonFinite(const std::string& report, const std::string& plant) {
    std::set<std::string> copied;
    for (const std::string& line : SplitLines(plant)) copied.insert("      " + line);
    for (const std::string& line : SplitLines(report)) {
        if (line.find("NaN") == std::string::npos && line.find("INF") == std::string::npos)
            continue;
        if (copied.count(line) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        WriteText("SOILS/FUZZ.SOL", kSoil);
        WriteText("CLIMATES/MONTHS/ACTUAL/FUZZ.CML", kClimate);
        return true;
    }();
    (void)once;
    const std::string path = tav::fuzz::Serve("PLANTS/PHASIC/TEMPDAY/FUZZ.PLT", data, size);

    // Even sizes run as a run of a phase sequence (the phase file lines), odd sizes standalone.
    const bool phase = size % 2 == 0;
    std::remove("PHASE.DAT");
    tav::StringOut report("\r\n");
    tav::ChainContext context;
    tav::SetClimateSlots(context, *tav::ClimateKindInfoOf(1), "");
    context.reportMode = size % 3 == 0 ? "SOIL" : "FULL";
    context.phaseCount = phase ? 1.0f : 0.0f;
    context.NewPeriodHeadings();
    tav::RunContext run{context, report, nullptr, path, "FUZZ.PLT", "FUZZ.SOL", "FUZZ.CML"};
    tav::EngineState e;
    tav::LoadFactorNames(e);
    // The run as the console program makes it: the run driver, then the report of the finished
    // run and its phase lines.
    const tav::StepContext steps = run.Steps();
    const tav::ParsedPlant parsedPlant = tav::ParsePlantFile(path);
    const tav::ParsedSoil soil = tav::ParseSoilFile(std::string(steps.soilPath));
    try {
        const tav::RunInputs inputs{&parsedPlant, &soil, nullptr, steps.climatePath};
        const tav::RunEnd end = tav::DriveRun(e, steps.settings, inputs);
        tav::KeepPeriodHeadings(context, e);
        tav::WritePhaseLines(run, e);
        tav::WriteRunReport(e, run, parsedPlant, end);
        if (end != tav::RunEnd::Complete) return 0;
    } catch (const tav::FatalError&) {
        return 0;  // an error report, the program's defined end for unusable data
    }
    for (int p = 1; p <= 12; ++p)
        if (!std::isfinite(e.lgs[p]) || !std::isfinite(e.aetcf[p])) std::abort();
    const std::string plant(reinterpret_cast<const char*>(data), size);
    if (PrintsNonFinite(report.Text(), plant)) std::abort();
    return 0;
}
