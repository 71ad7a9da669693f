// The run driver: what a run shows its observer, what it gives back in the state (phase lines,
// period labels) and how it ends, on the sample's files read once.
#include "tav/engine/run_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "tav/engine/factors.h"

namespace tav {
namespace {

const std::string kSample = std::string(TAV_SOURCE_DIR) + "/sample/";

// Everything a run shows, in order: progress lines as they are, a soil stop as "STOP n".
struct RecordingObserver : RunObserver {
    std::vector<std::string> seen;
    void Progress(std::string_view line) override { seen.emplace_back(line); }
    void SoilStop(SoilOutcome stop) override {
        seen.push_back("STOP " + std::to_string(static_cast<int>(stop)));
    }
};

struct SampleRun {
    ParsedPlant plant = ParsePlantFile(kSample + "PLANTS/GENERAL/MAIZE.PLT");
    ParsedSoil soil = ParseSoilFile(kSample + "SOILS/DEEPLOAM.SOL");
    ParsedClimate climate = ParseClimateFile(kSample + "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML");
    EngineState state;
    SampleRun() { LoadFactorNames(state); }
    RunInputs SampleInputs() const { return RunInputs{&plant, &soil, &climate}; }
};

TEST(RunDriver, ProgressLinesAndTheSoilStopReachTheObserverInRunOrder) {
    SampleRun run;
    RecordingObserver seen;
    ASSERT_EQ(DriveRun(run.state, SettingsForKind(1), run.SampleInputs(), &seen), RunEnd::Complete);
    EXPECT_EQ(seen.seen, (std::vector<std::string>{
                             "Estimating SOIL limitation ratings (LRs 0-9)",
                             "Entering CLIMATE sub-routines",
                             "Writing CLIMATE inputs",
                             "Using development sub-routine",
                             "Using water balance sub-routine",
                             "Creating calendar of LRs x factors",
                             "Finding period GLRs and determining LGSs and OVLRs",
                             "Writing final outcome ...................",
                         }));
    FinishRun(run.state);

    // A soil without horizons stops at its ratings: the stop is the last thing shown.
    const ParsedSoil none = ParseSoilFile(kSample + "SOILS/NOHORIZ.SOL");
    RecordingObserver stopped;
    const RunInputs in{&run.plant, &none, &run.climate};
    ASSERT_EQ(DriveRun(run.state, SettingsForKind(1), in, &stopped), RunEnd::NoSoilHorizons);
    EXPECT_EQ(stopped.seen,
              (std::vector<std::string>{
                  "Estimating SOIL limitation ratings (LRs 0-9)",
                  "STOP " + std::to_string(static_cast<int>(SoilOutcome::NoSoilHorizons))}));
    EXPECT_FALSE(run.state.periodLabelsRead);  // the climate was never reached
}

TEST(RunDriver, PhaseLinesComeBackInStepOrderOnlyInAPhaseSequence) {
    SampleRun run;
    RunSettings settings = SettingsForKind(1);
    DriveRun(run.state, settings, run.SampleInputs());
    EXPECT_TRUE(run.state.phaseLines.empty());
    FinishRun(run.state);

    settings.phaseCount = 1;
    DriveRun(run.state, settings, run.SampleInputs());
    ASSERT_EQ(run.state.phaseLines.size(), 4u);
    const char* prefixes[] = {"DU ", "GLR ", "LGS ", "SUM "};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(run.state.phaseLines[i].rfind(prefixes[i], 0), 0u) << run.state.phaseLines[i];
    // The climate's period names come back for the caller to keep as its headings.
    EXPECT_TRUE(run.state.periodLabelsRead);
    EXPECT_EQ(run.state.periodLabels, run.climate.input.periodLabels);
    FinishRun(run.state);

    // Each run gives back its own lines, not the ones of the run before.
    DriveRun(run.state, settings, run.SampleInputs());
    EXPECT_EQ(run.state.phaseLines.size(), 4u);
}

TEST(RunDriver, AFailedRunKeepsThePhaseLinesItMadeAndPredictStillEndsIt) {
    SampleRun run;
    // PETCF beyond the single-precision range: the water balance fails after the units' DU line.
    run.plant.blocks.at(18)[20] = 3e38f;
    RunSettings settings = SettingsForKind(1);
    settings.phaseCount = 1;
    EXPECT_THROW(DriveRun(run.state, settings, run.SampleInputs()), FatalError);
    ASSERT_EQ(run.state.phaseLines.size(), 1u);
    EXPECT_EQ(run.state.phaseLines[0].rfind("DU ", 0), 0u);

    // Predict ends the run (the quality factor and pass flags cleared) when it fails too.
    PredictionResult result;
    run.state.qf = 5;
    run.plant.blocks.at(22)[26] = 19;  // a quality factor the plant brings
    EXPECT_THROW(Predict(run.state, settings, run.SampleInputs(), RunNames{}, result), FatalError);
    EXPECT_EQ(run.state.qf, 0);
    EXPECT_FALSE(run.state.climatePassFlag);
}

TEST(RunDriver, PredictGivesTheResultsOfTheFinishedRun) {
    SampleRun a, b;
    PredictionResult viaPredict;
    const RunNames names{"MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML", 1, ""};
    EXPECT_EQ(Predict(a.state, SettingsForKind(1), a.SampleInputs(), names, viaPredict),
              RunEnd::Complete);
    PredictionFiles files;
    files.plantPath = a.plant.path;
    files.soilPath = a.soil.path;
    files.climatePath = a.climate.input.path;
    PredictionResult viaParsed;
    PredictParsed(b.state, files, b.plant, b.soil, b.climate, viaParsed);
    EXPECT_EQ(viaPredict, viaParsed);
    EXPECT_EQ(viaPredict.plantName, "MAIZE.PLT");
    EXPECT_EQ(viaPredict.periodLabels, a.climate.input.periodLabels);
}

// Runs that share a start made once (a map's cells) give what each run from a fresh state gives,
// and leave nothing of one run in the next: every sample plant and soil (a perennial, soils
// without horizons and too hard among them) against climates of every period and of both kinds,
// one scratch state for all of them.
TEST(RunDriver, RunsFromASharedStartGiveTheResultsOfFreshRuns) {
    const char* plants[] = {"MAIZE", "WHEAT", "SORGHUM", "SOYBEAN", "POTATO", "LETTUCE", "OILPALM"};
    const char* soils[] = {"DEEPLOAM", "FERRAL",  "SAND",    "HEAVYCLY",
                           "NOHORIZ",  "HARDPAN", "STONYSLP"};
    const struct {
        const char* path;
        int kind;
    } climates[] = {{"MONTHS/ACTUAL/DESMOINE.CML", 1},
                    {"MONTHS/AVERAGE/OXFORD.CMV", 2},
                    {"MONTHS/ACTUAL/KUALALUM.CML", 1},
                    {"TENDAYS/ACTUAL/NIAMEY.CTL", 3},
                    {"WEEKS/AVERAGE/DESMOINE.CWV", 6}};
    EngineState scratch;
    PredictionResult shared, fresh;
    for (const char* p : plants)
        for (const char* s : soils) {
            const ParsedPlant plant = ParsePlantFile(kSample + "PLANTS/GENERAL/" + p + ".PLT");
            const ParsedSoil soil = ParseSoilFile(kSample + "SOILS/" + s + ".SOL");
            for (const auto& c : climates) {
                SCOPED_TRACE(std::string(p) + " " + s + " " + c.path);
                const ParsedClimate climate = ParseClimateFile(kSample + "CLIMATES/" + c.path);
                const RunSettings settings = SettingsForKind(c.kind);
                const RunInputs in{&plant, &soil, &climate};
                const RunNames names{p, s, c.path, c.kind, ""};
                // A file's failure must come from both ways alike.
                std::string freshError, sharedError;
                RunEnd freshEnd{}, sharedEnd{};
                try {
                    EngineState state;
                    freshEnd = Predict(state, settings, in, names, fresh);
                } catch (const FatalError& e) {
                    freshError = e.what();
                }
                try {
                    const RunStart start = PrepareRunStart(EngineState{}, settings, plant, soil);
                    sharedEnd = PredictFromStart(scratch, start, settings, in, names, shared);
                } catch (const FatalError& e) {
                    sharedError = e.what();
                }
                EXPECT_EQ(sharedError, freshError);
                if (!freshError.empty()) continue;
                EXPECT_EQ(sharedEnd, freshEnd);
                EXPECT_EQ(shared, fresh);
            }
        }
}

TEST(RunDriver, SettingsOfEachClimateKind) {
    const struct {
        int kind;
        float days;
    } cases[] = {{1, 30}, {2, 30}, {3, 10}, {4, 10}, {5, 7}, {6, 7}};
    for (const auto& c : cases) {
        const RunSettings s = SettingsForKind(c.kind);
        EXPECT_EQ(s.climateKind, static_cast<float>(c.kind));
        EXPECT_EQ(s.daysPerPeriod, c.days) << c.kind;
        EXPECT_EQ(s.phaseCount, 0);
    }
    for (int bad : {0, 7, -1}) EXPECT_THROW(SettingsForKind(bad), FatalError) << bad;
}

}  // namespace
}  // namespace tav
