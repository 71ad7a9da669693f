/*
 * Declares the options of one prediction, refuses those that do not go together and carries the
 * prediction out. With a climate record the work passes to RunRecordChoices; otherwise the three
 * files are parsed, their warnings printed and the run rendered into a string, which goes to the
 * output only when the run succeeded. The options are bound to local variables that the lambda
 * given to RunSubcommand captures by reference.
 */
#include "tav/cli/predict.h"

#include <CLI/CLI.hpp>
#include <map>

#include "batch/output_file.h"
#include "tav/cli/record.h"
#include "tav/cli/report_options.h"
#include "tav/cli/run_list.h"
#include "tav/cli/run_output.h"
#include "tav/cli/subcommand.h"

namespace tav::cli {

int RunPredict(int argc, char** argv) {
    CLI::App app(
        "Makes one prediction from a plant, a soil and a climate file and writes it to standard\n"
        "output (or -o FILE): the report TAV writes for the run, JSON or CSV. Paths are relative\n"
        "to the current directory; the climate kind comes from the climate file's extension\n"
        "unless --kind gives it. Each prediction starts from a fresh program state.\n",
        "tav predict");
    std::string plant, soil, climate, kind, output, record;
    ReportChoices choices;
    app.add_option("--plant", plant, "plant file")->required()->type_name("FILE");
    app.add_option("--soil", soil, "soil file")->required()->type_name("FILE");
    app.add_option("--climate", climate, "climate file")->type_name("FILE");
    app.add_option("--record", record,
                   "a climate record instead of --climate: every year of it predicted from a "
                   "fresh state (--format csv or jsonl; --table seasons, calendar or risk)")
        ->type_name("TABLE");
    app.add_option("--kind", kind,
                   "climate kind, 1 to 6 or CML CMV CTL CTV CWL CWV (default: the climate file's "
                   "extension)")
        ->type_name("K");
    AddReportOptions(app, choices, "text", {"text", "json", "csv", "html", "jsonl"});
    app.add_option("-o,--output", output, "write to FILE (under a work name, then renamed)")
        ->check(NamesAFile())
        ->type_name("FILE");
    return RunSubcommand(app, argc, argv, [&] {
        // The two are equal when both are empty or both are given, so one test refuses either
        // case.
        if (climate.empty() == record.empty())
            throw UsageError("give either --climate or --record");
        if (!record.empty()) {
            if (!kind.empty()) throw UsageError("--kind does not go with --record");
            // One plant and one soil become lists of one. The 0 leaves the number of threads to
            // RunRecordChoices, which also fills in the report options and the table from the
            // choices; the shard stays empty, so the whole record is made.
            return RunRecordChoices({{plant}, {soil}, record, output, "", {}, 0, ""}, choices);
        }
        if (choices.table == "risk") throw UsageError("--table risk goes with --record");
        if (choices.format == "jsonl") throw UsageError("--format jsonl goes with --record");
        RunOptions options = MakeRunOptions(choices);
        options.header = true;
        const PredictionFiles files =
            FilesOfRun(plant, soil, climate, kind.empty() ? 0 : ParseKind(kind));
        // This must come before the output is opened below, or a prediction could replace one of
        // its own inputs.
        batch::RefuseOutputOverInput(output, {files.plantPath, files.soilPath, files.climatePath});
        RunState state = FreshState();
        // The files read as a batch reads them: a climate file must be whole, and the signs of a
        // plant or soil file cut short are warnings.
        const ParsedPlant plantFile = ParsePlantFile(files.plantPath);
        const ParsedSoil soilFile = ParseSoilFile(files.soilPath);
        const ParsedClimate climateFile = ParseWholeClimateFile(files.climatePath);
        const RunInputs inputs{&plantFile, &soilFile, &climateFile};
        PrintCutShortWarnings(CutShortNotes(plantFile));
        PrintCutShortWarnings(CutShortNotes(soilFile));
        if (!climateFile.error) PrintCutShortWarnings(CutShortNotes(climateFile.input));
        std::string out = OutputHead(options);
        // An empty message means success. A failed run returns before the OutputFile is made, so
        // it writes nothing to the output.
        const std::string message = AppendRun(out, state, files, &inputs, 1, options);
        if (!message.empty()) {
            PrintError(message);
            return kExitFailed;
        }
        batch::OutputFile file(output);
        file.Write(out);
        file.Commit();
        return kExitOk;
    });
}

}  // namespace tav::cli
