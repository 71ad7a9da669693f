#include "tav/cli/check.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "common/catalogue.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/files.h"
#include "tav/cli/check_files.h"
#include "tav/cli/subcommand.h"

namespace tav::cli {

namespace {

namespace fs = std::filesystem;

const char* const kTopFolders[] = {"PLANTS", "SOILS", "CLIMATES"};

// One catalogue and the folder and extension of the files it lists.
struct CatalogueSpot {
    std::string folder;     // "PLANTS/GENERAL/"
    std::string catalogue;  // "PLANTS/GENERAL/PGENERAL.NAM"
    std::string extension;  // ".PLT"
    int climateKind = 0;
};

std::vector<CatalogueSpot> catalogues() {
    std::vector<CatalogueSpot> spots = {
        {kGeneralPlantDirectory, kGeneralPlantCatalogue, ".PLT", 0},
        {kPhasicPlantDirectory, kPhasicPlantCatalogue, ".PLT", 0},
        {kSoilDirectory, kSoilCatalogue, ".SOL", 0},
    };
    for (int k = 1; k <= 6; ++k) {
        const ClimateKindInfo& info = *climateKindInfo(k);
        spots.push_back({climateDirectory(info), climateCataloguePath(info), info.extension, k});
    }
    return spots;
}

std::string extensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool isClimateExtension(const std::string& ext) {
    for (int k = 1; k <= 6; ++k)
        if (ext == climateKindInfo(k)->extension) return true;
    return false;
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
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) throw UsageError(dir + ": not a folder");
        const std::string prefix = dir == "." ? "" : (dir.back() == '/' ? dir : dir + "/");
        // A folder without any of the three is a mistyped DIR, not a clean working directory.
        if (std::none_of(std::begin(kTopFolders), std::end(kTopFolders),
                         [&](const char* top) { return fs::is_directory(prefix + top, ec); }))
            throw UsageError(dir +
                             ": not a working directory (no PLANTS/, SOILS/ or CLIMATES/ folder)");
        Findings findings;
        Findings warnings;  // on stderr; they leave the exit status as it is

        // The catalogues: each line's file must be there.
        const std::vector<CatalogueSpot> spots = catalogues();
        std::map<std::string, std::set<std::string>> listed;  // folder -> names
        for (const CatalogueSpot& c : spots) {
            const std::string path = prefix + c.catalogue;
            if (!fs::exists(path, ec)) {
                if (fs::is_directory(prefix + c.folder, ec))
                    findings.push_back({path, 0, "the catalogue is missing"});
                continue;
            }
            std::vector<std::string> lines;
            try {
                lines = readAllLines(path);
            } catch (const FatalError&) {
                findings.push_back({path, 0, "cannot be read"});
                continue;
            }
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string name = catalogueFileName(lines[i]);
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

        // Every data file with one of the suite's extensions, in name order.
        std::vector<std::string> files;
        for (const char* top : kTopFolders) {
            if (!fs::is_directory(prefix + top, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(prefix + top, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (ec) break;
                if (!it->is_regular_file(ec)) continue;
                const std::string rel =
                    fs::relative(it->path(), prefix.empty() ? "." : prefix, ec).generic_string();
                files.push_back(rel);
            }
        }
        std::sort(files.begin(), files.end());
        for (const std::string& rel : files) {
            const auto slash = rel.rfind('/');
            const std::string folder = rel.substr(0, slash + 1);
            const std::string name = rel.substr(slash + 1);
            const std::string ext = extensionOf(name);
            const std::string shown = prefix + rel;
            const bool plant = rel.rfind("PLANTS/", 0) == 0 && ext == ".PLT";
            const bool soil = rel.rfind("SOILS/", 0) == 0 && ext == ".SOL";
            const bool climate = rel.rfind("CLIMATES/", 0) == 0 && isClimateExtension(ext);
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
            if (plant) CheckPlantFile(shown, shown, findings);
            if (soil) CheckSoilFile(shown, shown, findings);
            if (climate) {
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
            out += f.path;
            if (f.line > 0) out += ":" + std::to_string(f.line);
            out += ": " + f.text + "\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::stable_sort(warnings.begin(), warnings.end(), [](const Finding& a, const Finding& b) {
            return a.path != b.path ? a.path < b.path : a.line < b.line;
        });
        std::string warned;
        for (const Finding& f : warnings) {
            warned += "tav: " + f.path;
            if (f.line > 0) warned += ":" + std::to_string(f.line);
            warned += ": warning: " + f.text + "\n";
        }
        std::fwrite(warned.data(), 1, warned.size(), stderr);
        return findings.empty() ? kExitOk : kExitFailed;
    });
}

}  // namespace tav::cli
