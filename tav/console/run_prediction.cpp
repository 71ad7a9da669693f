#include "tav/console/run_prediction.h"

#include <optional>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/console/console_observer.h"
#include "tav/console/end_of_run.h"
#include "tav/console/report_file.h"
#include "tav/engine/run_driver.h"
#include "tav/render/text/run_report.h"

namespace tav {

std::string PlantFilePath(const TavState& st) {
    const std::string dir =
        st.PhaseSequence() ? std::string(kPhasicPlantDirectory) : st.context.plantDirectory;
    return dir + st.plantName;
}

namespace {

// A run stopped early for a soil reason: a phase sequence is given up with a note on the printer
// and control goes to the main menu; any other run ends without its prediction.
void EndAfterSoilStop(TavState& st, ReportFile& report, SoilOutcome stop) {
    if (st.PhaseSequence()) {
        report.Discard();
        st.printer.Tab(10).Print(stop == SoilOutcome::NoSoilHorizons ? "No soil" : "Soil too hard");
        st.printer.EndLine();
        st.printer.FormFeedLine();
        st.printer.Close();
        throw ChainTo{"TORVADEX"};
    }
    EndRun(st, report, /*soilStopped=*/true);
}

}  // namespace

void RunPrediction(TavState& st) {
    ChainContext& c = st.context;
    Console& screen = st.screen;
    EngineState& e = st.engine;

    // Each run starts its report file afresh (a batch to a file appends each run's result to the
    // batch output file at the end of the run, never to an old report). A report that is not kept
    // under its name (it only feeds the printer or the batch output file) is made in memory.
    std::optional<ReportFile> reportFile;
    if (st.ToFile() && !st.Batch())
        reportFile.emplace(c.reportFile);
    else
        reportFile.emplace(c.reportFile, st.scratchReport,
                           /*removeLeftover=*/st.runIndex == 0 || !st.reportFileRemoved);
    ReportFile& report = *reportFile;
    if (st.Standalone()) {
        screen.Print("    Making the prediction ..............").EndLine();
        screen.EndLine();
    }
    ConsoleObserver observer(screen);
    RunContext run{c,           report.Out(),  &observer, PlantFilePath(st), st.plantName,
                   st.soilName, st.climateName};

    if (c.reportMode == "START") {
        c.reportMode = "FULL";
        WriteReportHeader(report.Out(), DayMonthYear(st.clock.Date()), st.clock.Time(), st.userName,
                          st.plantName);
    }
    const StepContext steps = run.Steps();
    // A standalone run reads its files afresh (they may have changed while TAV waited at its
    // menu), its climate file when the run reaches it; a batch reads each file once.
    std::optional<ParsedPlant> freshPlant;
    std::optional<ParsedSoil> freshSoil;
    RunInputs inputs;
    if (st.Standalone()) {
        freshPlant.emplace(ParsePlantFile(run.plantPath));
        freshSoil.emplace(ParseSoilFile(std::string(steps.soilPath)));
        inputs = RunInputs{&*freshPlant, &*freshSoil, nullptr, steps.climatePath};
    } else {
        inputs =
            RunInputs{&st.inputs.Plant(run.plantPath), &st.inputs.Soil(std::string(steps.soilPath)),
                      &st.inputs.Climate(std::string(steps.climatePath))};
    }
    RunEnd end;
    try {
        end = DriveRun(e, steps.settings, inputs, &observer);
    } catch (...) {
        // What the run found before it failed stays, as the steps left it.
        KeepPeriodHeadings(c, e);
        WritePhaseLines(run, e);
        throw;
    }
    KeepPeriodHeadings(c, e);
    WritePhaseLines(run, e);
    WriteRunReport(e, run, *inputs.plant, end);
    switch (end) {
        case RunEnd::Complete:
            break;
        case RunEnd::NoSoilHorizons:
            EndAfterSoilStop(st, report, SoilOutcome::NoSoilHorizons);
            return;
        case RunEnd::SoilTooHard:
        case RunEnd::QualityTooHard:
            EndAfterSoilStop(st, report, SoilOutcome::TextureTooHard);
            return;
    }
    EndRun(st, report, /*soilStopped=*/false);
}

}  // namespace tav
