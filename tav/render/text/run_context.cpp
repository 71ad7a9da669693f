/*
 * Turns a run's names and context into the paths and settings the engine steps take, and carries
 * results back. ReadSoilFile and ReadClimateFile get their paths from Steps(), then load the file
 * into the engine state; the climate reader also stores the period names in the shared context,
 * where the report pages find their headings.
 */
#include "tav/render/text/run_context.h"

#include "common/number_format.h"
#include "formats/phase_file.h"
#include "tav/engine/climate_input.h"
#include "tav/engine/soil.h"

namespace tav {

RunSettings SettingsOf(const ChainContext& context) {
    return RunSettings{context.climateKind, context.daysPerPeriod, context.phaseCount};
}

std::string ClimateFilePath(const ChainContext& context, const std::string& climateName) {
    return "CLIMATES/" + context.periodDirectory + "/" + context.climateDataKind + "/" +
           climateName;
}

StepContext RunContext::Steps() {
    std::string soil = soilPath.empty() ? "SOILS/" + soilName : soilPath;
    std::string climate =
        climatePath.empty() ? ClimateFilePath(context, TrimRight(climateName)) : climatePath;
    // The paths are kept in members because the returned StepContext outlives the local strings.
    if (soil != resolvedSoil) resolvedSoil = std::move(soil);
    if (climate != resolvedClimate) resolvedClimate = std::move(climate);
    return StepContext{SettingsOf(context), observer, plantPath, resolvedSoil, resolvedClimate};
}

void KeepPeriodHeadings(ChainContext& context, const EngineState& e) {
    if (!e.periodLabelsRead) return;
    if (!context.hasPeriodHeadings) context.NewPeriodHeadings();
    context.periodHeadings = e.periodLabels;
}

void WritePhaseLines(const RunContext& run, const EngineState& e) {
    for (const std::string& line : e.phaseLines) AppendPhaseLine(run.phaseFile, line);
}

void ReadSoilFile(EngineState& e, RunContext& run) {
    const StepContext sc = run.Steps();
    ApplySoil(e, ParseSoilFile(std::string(sc.soilPath)), sc);
}

void ReadClimateFile(EngineState& e, RunContext& run) {
    const StepContext sc = run.Steps();
    e.climateSiteName.clear();
    // Cleared before loading, so that labels from an earlier climate file are not taken for this
    // one's. If loading fails after the labels were read, they are still kept before the error
    // goes on.
    e.periodLabelsRead = false;
    try {
        ApplyClimateInput(e, LoadClimateInput(std::string(sc.climatePath)));
    } catch (...) {
        KeepPeriodHeadings(run.context, e);
        throw;
    }
    KeepPeriodHeadings(run.context, e);
}

}  // namespace tav
