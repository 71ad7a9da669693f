/*
 * Carries out the import and export subcommands: CLI11 parses the arguments, the table functions
 * do the work and return an outcome, and the code here prints the messages and turns the result
 * into an exit status. Messages go to stderr, so that standard output carries only help text or an
 * exported table. The export is complete in memory before its output is opened, so a climate file
 * that cannot be read leaves an existing table as it was.
 */
#include "climate/table_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "climate/table_export.h"
#include "climate/table_import.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/shown_text.h"

namespace tav {

namespace {

// One line on stderr; names and texts from tables and files may hold control characters, shown
// as '?' so that none reaches the terminal.
void Say(const std::string& line) {
    // The line end is added after the conversion, because as a control character it would itself
    // be shown as '?'.
    const std::string shown = ShownText(line) + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void PrintMessages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) Say(m);
}

// Writes all of the text to standard output; false when it cannot.
bool WriteOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return false;
    // Standard output is buffered, so a full disk may show only at the flush; without it a lost
    // table could count as written.
    return std::fflush(stdout) == 0;
}

// A device, pipe or socket given as the output is written into, never replaced by a file.
bool IsSpecialFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a device counts as the device. A path that does not exist
    // gives false, as does a directory, and both then go to WriteFileAtomically.
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Writes the text into the device or pipe; the system's reason when it cannot, else "".
std::string WriteInto(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::strerror(errno);
    int error = 0;
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0)
        error = errno;
    // The stream is closed after a failed write too, and an error already recorded is kept over
    // the one from closing.
    if (std::fclose(f) != 0 && error == 0) error = errno;
    return error == 0 ? std::string() : std::strerror(error != 0 ? error : EIO);
}

// The names are indexed by climate item number, so entry 0 is a filler: items 7 and 8 would give
// "unit of tmax, tmin:". The first unit of a group is shown as its default, so a group must have
// at least one.
std::string UnitHelp(const TableUnitGroup& g) {
    std::string items;
    static const char* names[] = {"",      "rain", "evap", "irrig", "flood", "daylength",
                                  "solar", "tmax", "tmin", "tlow",  "wind",  "wind_max"};
    for (int i : g.items) items += std::string(items.empty() ? "" : ", ") + names[i];
    std::string h = "unit of " + items + ":";
    for (std::size_t u = 0; u < g.units.size(); ++u)
        h += std::string(u == 0 ? " " : ", ") + g.units[u].name + " (" + g.units[u].meaning + ")";
    return h + "; default " + g.units[0].name;
}

}  // namespace

bool IsTableCommand(int argc, char** argv) {
    if (argc < 2) return false;
    // Only the first argument is looked at, so the subcommand must stand before its options.
    const std::string first = argv[1];
    return first == "import" || first == "export";
}

const char* TableCommandsHelp() {
    return "\nClimate tables:\n"
           "       climate import TABLE.csv [--replace] [--fao] [--UNIT-unit U]\n"
           "                         climate files and catalogue lines from a table\n"
           "       climate export FILE [-o TABLE.csv]\n"
           "                         a climate file as a table\n"
           "       (climate import --help and climate export --help tell more)\n";
}

int RunTableCommand(int argc, char** argv) {
    CLI::App app{"climate - climate files from tables, and back", "climate"};
    // Exactly one subcommand must be given. The code after the parse relies on this: what is not
    // an import is an export.
    app.require_subcommand(1, 1);

    ImportRequest import;
    // One name per unit group, in the order of TableUnitGroups(). The options keep references to
    // these strings, so the vector must not be resized before the parse.
    std::vector<std::string> unitNames(TableUnitGroups().size());
    bool quiet = false;
    CLI::App* importCommand = app.add_subcommand(
        "import",
        "Makes the climate file of every station of TABLE.csv (twelve rows of one file and kind "
        "each) and enters it in its kind's catalogue, in the working directory. Nothing is "
        "written when any value is bad; every bad value is reported as TABLE:LINE: column: "
        "reason.");
    importCommand->add_option("TABLE", import.table, "the table (comma-separated values)")
        ->required();
    importCommand->add_flag("--replace", import.replace,
                            "replace climate files that exist already");
    importCommand->add_flag("--fao", import.options.fao,
                            "monthly averages (kind 2) in the FAO data set's units: evap x 1.2, "
                            "solar x 0.0418, wind and wind_max x 3.6, as CLIMATE converts them");
    for (std::size_t g = 0; g < TableUnitGroups().size(); ++g) {
        const TableUnitGroup& group = TableUnitGroups()[g];
        std::vector<std::string> choices;
        for (const TableUnit& u : group.units) choices.emplace_back(u.name);
        // IsMember refuses other names during the parse, so only names of the group's own units
        // reach FindTableUnit, whose result is dereferenced without a test.
        importCommand->add_option(group.option, unitNames[g], UnitHelp(group))
            ->check(CLI::IsMember(choices));
    }
    importCommand->add_flag("-q,--quiet", quiet, "no summary line on success");

    std::string exportFile;
    std::string output;
    CLI::App* exportCommand = app.add_subcommand(
        "export",
        "Writes the climate file FILE (a path; its kind from its extension) as a table of twelve "
        "rows; climate import of that table gives back the same file.");
    exportCommand->add_option("FILE", exportFile, "the climate file")->required();
    exportCommand
        ->add_option("-o,--output", output,
                     "the table's file (written whole, then renamed into place); "
                     "standard output by default")
        ->check(CLI::Validator(
            [](std::string& value) {
                // A CLI11 validator accepts by returning an empty string and refuses by returning
                // the reason. Without this check an empty -o would look below like no -o at all,
                // and the table would go to standard output.
                return value.empty() ? std::string("an empty text names no file") : std::string();
            },
            "FILE", "NamesAFile"));

    try {
        // CLI11 reports a request for help as an exception as well. CallForHelp derives from
        // ParseError, so its handler must come first, or --help would end as a usage error with
        // status 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help of the subcommand named, or of both.
        errno = 0;
        if (!WriteOut(app.help())) {
            Say(std::string("climate: cannot write to standard output: ") +
                std::strerror(errno != 0 ? errno : EIO));
            return 1;
        }
        return 0;
    } catch (const CLI::ParseError& e) {
        Say(std::string("climate: ") + e.what());
        Say(std::string("climate: see climate ") +
            (importCommand->parsed()   ? "import"
             : exportCommand->parsed() ? "export"
                                       : "") +
            " --help");
        return 2;
    }

    if (importCommand->parsed()) {
        for (std::size_t g = 0; g < unitNames.size(); ++g) {
            // An empty name means that the option was not given, and the group's entry in chosen
            // is left as it was constructed.
            if (unitNames[g].empty()) continue;
            import.options.units.chosen[g] = *FindTableUnit(TableUnitGroups()[g], unitNames[g]);
        }
        if (import.options.fao && import.options.units.Any()) {
            std::fprintf(stderr,
                         "climate: --fao takes the values in the FAO data set's own units; it "
                         "cannot be combined with a unit option\n");
            return 2;
        }
        const ImportOutcome outcome = ImportTable(import);
        // The lists are printed before the status is looked at, so a failed import shows its
        // notices and warnings too; --quiet silences only the summary line.
        PrintMessages(outcome.notices);
        PrintMessages(outcome.warnings);
        PrintMessages(outcome.messages);
        // One line on success, so that a script's log shows what was done.
        if (outcome.status == 0 && !quiet)
            Say("climate: " + import.table + ": " + std::to_string(outcome.written.size()) +
                " climate files made and catalogued");
        return outcome.status;
    }

    std::error_code same;
    // equivalent compares the files themselves, so another spelling of the path or a link to the
    // climate file is caught as well. An output that does not exist yet gives false, and the error
    // code keeps that ordinary case from throwing.
    if (!output.empty() && std::filesystem::equivalent(output, exportFile, same)) {
        Say("climate: " + output + ": the table would replace the climate file itself");
        return 2;
    }
    const ExportOutcome outcome = ExportClimateFile(exportFile);
    PrintMessages(outcome.messages);
    // Warnings come with status 0, so a table that would not import back exactly is still written
    // after its messages.
    if (outcome.status != 0) return outcome.status;
    if (output.empty()) {
        // Cleared so that a stale value is not reported; a failure that sets no errno is shown as
        // EIO.
        errno = 0;
        if (!WriteOut(outcome.table)) {
            const int error = errno != 0 ? errno : EIO;
            Say(std::string("climate: cannot write the table to standard output: ") +
                std::strerror(error));
            return 1;
        }
        return 0;
    }
    if (IsSpecialFile(output)) {
        if (const std::string why = WriteInto(output, outcome.table); !why.empty()) {
            Say("climate: cannot write the table to " + output + ": " + why);
            return 1;
        }
        return 0;
    }
    try {
        WriteFileAtomically(output, outcome.table);
    } catch (const FatalError& e) {
        Say(std::string("climate: ") + e.what());
        return 1;
    }
    return 0;
}

}  // namespace tav
