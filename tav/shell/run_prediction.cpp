#include "tav/shell/run_prediction.h"

#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/engine/climate_page.h"
#include "tav/engine/prediction_page.h"
#include "tav/engine/soil.h"
#include "tav/shell/end_of_run.h"
#include "tav/shell/plant_file.h"
#include "tav/shell/report_file.h"

namespace tav {

std::string plantFilePath(const TavState& st) {
    const std::string dir =
        st.phaseSequence() ? std::string(kPhasicPlantDirectory) : st.context.plantDirectory;
    return dir + st.plantName;
}

void WriteReportHeader(TextOut& report, const std::string& date, const std::string& time,
                       const std::string& userName, const std::string& plantName) {
    report.endLine();
    report.endLine();
    report.print("PROGRAM: TAV").tab(70).print("This was run on " + date + " at " + time).endLine();
    report.print("-------------").tab(83).print("by " + userName).endLine();
    report.endLine();
    report.endLine();
    report.endLine();
    report.print("THE PLANT (identification)").tab(60).print("Data-file:").tab(74);
    report.print(plantName).endLine();
}

namespace {

// A run stopped early for a soil reason: a phase sequence is given up with a note on the printer
// and control goes to the main menu; any other run ends without its prediction.
void EndAfterSoilStop(TavState& st, ReportFile& report, SoilOutcome stop) {
    if (st.phaseSequence()) {
        report.discard();
        st.printer.tab(10).print(stop == SoilOutcome::NoSoilHorizons ? "No soil" : "Soil too hard");
        st.printer.endLine();
        st.printer.formFeedLine();
        st.printer.close();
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
    // batch output file at the end of the run, never to an old report).
    ReportFile report(c.reportFile);
    if (st.standalone()) {
        screen.print("    Making the prediction ..............").endLine();
        screen.endLine();
    }
    RunContext run{c,           report.out(),  screen, plantFilePath(st), st.plantName,
                   st.soilName, st.climateName};

    if (c.reportMode == "START") {
        c.reportMode = "FULL";
        WriteReportHeader(report.out(), dayMonthYear(st.clock.date()), st.clock.time(), st.userName,
                          st.plantName);
    }
    ReadPlantFile(e, run.plantPath, c.reportMode, report.out());

    ReadSoilFile(e, run);
    const SoilOutcome soil = RateSoilFactors(e, run);
    if (soil != SoilOutcome::Continue) {
        EndAfterSoilStop(st, report, soil);
        return;
    }

    ReadClimateFile(e, run);
    PrintClimateInputs(e, run);
    PrintLrCalendar(e, run);
    if (e.soilStopFlag != 0) {
        // A soil quality pass found the texture too hard for roots.
        EndAfterSoilStop(st, report, SoilOutcome::TextureTooHard);
        return;
    }
    FindGlrs(e, run);
    if (e.sumdu != 9999) FindSeasons(e, run);
    PrintOutcome(e, run);
    EndRun(st, report, /*soilStopped=*/false);
}

}  // namespace tav
