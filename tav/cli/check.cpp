/*
 * Checks a working directory in two passes and prints what it finds. The catalogue pass reads the
 * catalogue of each known folder, reports lines whose file is not there and notes the listed names
 * by folder. The file pass then walks the three top folders, looks each data file up in those
 * notes and hands it to the checker for its type, so it has to come second. Both passes add to one
 * list of findings, which is sorted by path and line before it is printed and alone decides the
 * exit status; climate warnings have their own list.
 */
#include "tav/cli/check.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/shown_text.h"
#include "formats/catalogue_file.h"
#include "tav/cli/check_files.h"
#include "tav/cli/subcommand.h"

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

// The file pass in RunCheck tests for the same three names, spelled out there with a '/', so a
// folder added here alone would be walked but its files passed over.
const char* const kTopFolders[] = {"PLANTS", "SOILS", "CLIMATES"};

// One catalogue and the folder and extension of the files it lists.
struct CatalogueSpot {
    // Relative to the working directory and ending in '/': file names are appended to it directly,
    // and RunCheck compares it as a whole with the folder part of a walked path.
    std::string folder;     // "PLANTS/GENERAL/"
    std::string catalogue;  // "PLANTS/GENERAL/PGENERAL.NAM"
    std::string extension;  // ".PLT"
    // 1 to 6 for a climate folder, 0 for plants and soils; CheckClimateFile gets it as the kind
    // the folder calls for.
    int climateKind = 0;
};

std::vector<CatalogueSpot> Catalogues() {
    std::vector<CatalogueSpot> spots = {
        {kGeneralPlantDirectory, kGeneralPlantCatalogue, ".PLT", 0},
        {kPhasicPlantDirectory, kPhasicPlantCatalogue, ".PLT", 0},
        {kSoilDirectory, kSoilCatalogue, ".SOL", 0},
    };
    for (int k = 1; k <= 6; ++k) {
        const ClimateKindInfo& info = *ClimateKindInfoOf(k);
        spots.push_back({ClimateDirectory(info), ClimateCataloguePath(info), info.extension, k});
    }
    return spots;
}

// Takes the last dot and what follows: "A.B.PLT" gives ".PLT", a name without a dot an empty
// string. Case is kept, so ".plt" does not count as ".PLT" later.
std::string ExtensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsClimateExtension(const std::string& ext) {
    for (int k = 1; k <= 6; ++k)
        if (ext == ClimateKindInfoOf(k)->extension) return true;
    return false;
}

// "cannot open: Permission denied", or the like, for a file that cannot be read.
std::string Unreadable(const FatalError& e) {
    return e.reason.empty() ? std::string("cannot be read: ") + e.what() : e.reason;
}

// Adds the regular files below prefix + rel (rel "PLANTS", "SOILS/OLD", ...) to `files` as
// paths relative to the working directory. A folder that cannot be read (a path too long to
// open, no permission) and a FIFO, device or socket are findings: they cannot be checked.
// Links to folders are not followed, as no reader of the suite looks into them.
void WalkFolder(const std::string& prefix, const std::string& rel, std::vector<std::string>& files,
                Findings& findings) {
    // Folders still to read, taken from the back. A list in place of recursion keeps the depth of
    // the tree off the call stack; the order of reading does not matter, as RunCheck sorts the
    // files.
    std::vector<std::string> folders = {rel};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        std::error_code ec;
        fs::directory_iterator it(prefix + folder, ec);
        const auto cannotRead = [&](const std::error_code& why) {
            findings.push_back(
                {prefix + folder + "/", 0,
                 "cannot be read (" + why.message() + "); nothing below it is checked"});
        };
        if (ec) {
            cannotRead(ec);
            continue;
        }
        // On an error increment(ec) turns the iterator into the end one instead of throwing, so
        // the loop just stops; the test of ec after it reports the folder, whose files found until
        // then stay in the list.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string path = folder + "/" + name;
            std::error_code kindError;
            // symlink_status looks at the entry itself, so a link to a folder is not taken for a
            // folder here and a link back to a parent cannot make the walk run in circles.
            const fs::file_status own = it->symlink_status(kindError);
            if (kindError) {  // a path too long to look at, for one
                findings.push_back({prefix + path, 0,
                                    "cannot be read (" + kindError.message() + "): not checked"});
                continue;
            }
            if (fs::is_directory(own)) {
                folders.push_back(path);
                continue;
            }
            const fs::file_status target = it->status(kindError);
            if (fs::is_regular_file(target)) {
                files.push_back(path);
                continue;
            }
            // Left out silently here: a link to a folder and a link whose target is gone. A
            // catalogue that lists the latter still gets a finding, from RunCheck's first pass.
            if (fs::is_directory(target) || !fs::exists(target)) continue;
            const char* kind = fs::is_fifo(target)     ? "a FIFO"
                               : fs::is_socket(target) ? "a socket"
                                                       : "a device";
            findings.push_back(
                {prefix + path, 0,
                 std::string("it is ") + kind + ", not a regular file: not checked"});
        }
        if (ec) cannotRead(ec);
    }
}

}  // namespace

int RunCheck(int argc, char** argv) {
    CLI::App app(
        "Checks a working directory: every catalogue and the files it lists, and every plant,\n"
        "soil and climate file in PLANTS/, SOILS/ and CLIMATES/. Each problem is one line on\n"
        "standard output, FILE:LINE: what is wrong. Exit status 0 when nothing was found, 1 when\n"
        "something was; 2 when DIR is not a folder holding PLANTS/, SOILS/ or CLIMATES/.\n",
        "tav check");
    std::string dir = ".";
    app.add_option("DIR", dir, "the working directory (default: the current one)");

    return RunSubcommand(app, argc, argv, [&]() -> int {
        // Keeps the filesystem calls from throwing; its value is not looked at, so a path that
        // cannot be examined counts as not there.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) throw UsageError(dir + ": not a folder");
        // "." gives an empty prefix, so paths are shown as "PLANTS/..."; "/data/w" gives
        // "/data/w/" and "w/" stays. An empty DIR is no folder and was refused above, so back()
        // has a character to return.
        const std::string prefix = dir == "." ? "" : (dir.back() == '/' ? dir : dir + "/");
        // A folder without any of the three is a mistyped DIR, not a clean working directory.
        if (std::none_of(std::begin(kTopFolders), std::end(kTopFolders),
                         [&](const char* top) { return fs::is_directory(prefix + top, ec); }))
            throw UsageError(dir +
                             ": not a working directory (no PLANTS/, SOILS/ or CLIMATES/ folder)");
        Findings findings;
        Findings warnings;  // on stderr; they leave the exit status as it is
        std::size_t checkedCatalogues = 0, checkedFiles = 0;

        // The catalogues: each line's file must be there.
        const std::vector<CatalogueSpot> spots = Catalogues();
        std::map<std::string, std::set<std::string>> listed;  // folder -> names
        for (const CatalogueSpot& c : spots) {
            const std::string path = prefix + c.catalogue;
            // A missing catalogue is a problem only where its folder exists; a directory that has
            // no folder for that type of data passes.
            if (!fs::exists(path, ec)) {
                if (fs::is_directory(prefix + c.folder, ec))
                    findings.push_back({path, 0, "the catalogue is missing"});
                continue;
            }
            std::vector<std::string> lines;
            try {
                lines = ReadAllLines(path);
            } catch (const FatalError& e) {
                findings.push_back({path, 0, Unreadable(e)});
                continue;
            }
            ++checkedCatalogues;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string name = CatalogueFileName(lines[i]);
                const long line = static_cast<long>(i + 1);
                if (name.empty()) {
                    findings.push_back({path, line, "the line names no file"});
                    continue;
                }
                listed[c.folder].insert(name);
                if (!fs::is_regular_file(prefix + c.folder + name, ec))
                    findings.push_back(
                        {path, line, "lists " + name + ", which is not in " + c.folder});
            }
        }

        // Every data file with one of the suite's extensions, in name order; what cannot be
        // looked into or is no regular file is reported, so that nothing is passed over unseen.
        std::vector<std::string> files;
        for (const char* top : kTopFolders)
            if (fs::is_directory(prefix + top, ec)) WalkFolder(prefix, top, files, findings);
        std::sort(files.begin(), files.end());
        for (const std::string& rel : files) {
            // "PLANTS/GENERAL/A.PLT" splits into "PLANTS/GENERAL/" and "A.PLT". WalkFolder puts a
            // '/' in each path, so one is found, and the folder keeps it to match the keys of
            // `listed`.
            const auto slash = rel.rfind('/');
            const std::string folder = rel.substr(0, slash + 1);
            const std::string name = rel.substr(slash + 1);
            const std::string ext = ExtensionOf(name);
            const std::string shown = prefix + rel;
            const bool plant = rel.rfind("PLANTS/", 0) == 0 && ext == ".PLT";
            const bool soil = rel.rfind("SOILS/", 0) == 0 && ext == ".SOL";
            const bool climate = rel.rfind("CLIMATES/", 0) == 0 && IsClimateExtension(ext);
            // Top folder and extension decide together: a .SOL file below PLANTS/ is passed over
            // without a finding and is not counted.
            if (!plant && !soil && !climate) continue;
            const auto list = listed.find(folder);
            if (list == listed.end() || list->second.count(name) == 0) {
                const auto spot = std::find_if(spots.begin(), spots.end(),
                                               [&](const auto& c) { return c.folder == folder; });
                findings.push_back(
                    {shown, 0,
                     spot == spots.end()
                         ? "no catalogue lists it (the suite has no catalogue "
                           "for " +
                               folder + ")"
                         : "no catalogue lists it (not in " + spot->catalogue + ")"});
            }
            // Counts unlisted files too, and ones that turn out unreadable, as the checker is
            // called either way.
            ++checkedFiles;
            if (plant) CheckPlantFile(shown, shown, findings);
            if (soil) CheckSoilFile(shown, shown, findings);
            if (climate) {
                // Stays 0 in a folder without a catalogue; CheckClimateFile then goes by the
                // file's extension.
                int kind = 0;
                for (const CatalogueSpot& c : spots)
                    if (c.folder == folder) kind = c.climateKind;
                CheckClimateFile(shown, shown, kind, findings, &warnings);
            }
        }

        std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
            return a.path != b.path ? a.path < b.path : a.line < b.line;
        });
        std::string out;
        for (const Finding& f : findings) {
            std::string line = f.path;
            if (f.line > 0) line += ":" + std::to_string(f.line);
            // File names and catalogue lines may hold control characters: shown as '?'.
            out += ShownText(line + ": " + f.text) + "\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::stable_sort(warnings.begin(), warnings.end(), [](const Finding& a, const Finding& b) {
            return a.path != b.path ? a.path < b.path : a.line < b.line;
        });
        std::string warned;
        for (const Finding& f : warnings) {
            std::string line = "tav: " + f.path;
            if (f.line > 0) line += ":" + std::to_string(f.line);
            warned += ShownText(line + ": warning: " + f.text) + "\n";
        }
        std::fwrite(warned.data(), 1, warned.size(), stderr);
        // One line on stderr, also on success, so that a script's log shows what was checked.
        const std::string summary =
            ShownText("tav check: " + (dir == "." ? std::string("the working directory") : dir) +
                      ": " + std::to_string(checkedCatalogues) + " catalogues and " +
                      std::to_string(checkedFiles) + " files checked, " +
                      (findings.empty() ? std::string("nothing found")
                                        : std::to_string(findings.size()) +
                                              (findings.size() == 1 ? " problem" : " problems"))) +
            "\n";
        std::fwrite(summary.data(), 1, summary.size(), stderr);
        return findings.empty() ? kExitOk : kExitFailed;
    });
}

}  // namespace tav::cli
