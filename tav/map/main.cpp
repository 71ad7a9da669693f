// tav-map: `tav map` (predictions over gridded climate) and `tav merge` of map pieces. The tav
// program execs this one so that tav itself never loads GDAL.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/shard.h"
#include "common/errors.h"
#include "common/version.h"
#include "tav/map/legend.h"
#include "tav/map/map_run.h"
#include "tav/map/pieces.h"

namespace {

using tav::map::MapOptions;
using tav::map::Window;

// Prints one line on stderr and hands back `status`, so that a caller reports and returns in one
// statement: 2 for a faulty command line, 1 for a failure during the work.
int Fail(const std::string& message, int status) {
    std::fprintf(stderr, "tav map: %s\n", message.c_str());
    return status;
}

// Reads the parts in the order X0, Y0, W, H, with `at` as the start of the next one:
// "10,20,300,400" gives x0 10, y0 20, width 300 and height 400. The grid is not known at this
// point, so the window is not compared with its size here.
Window ParseWindow(const std::string& text) {
    Window w;
    int* parts[] = {&w.x0, &w.y0, &w.width, &w.height};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', at);
        const std::string part =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::size_t used = 0;
        long long v = -1;
        try {
            v = std::stoll(part, &used);
        } catch (const std::exception&) {
            // Text that is no number, or a number beyond a long long, ends here; with nothing
            // used, the test below refuses it.
            used = 0;
        }
        // `used` short of the length means trailing text, as in "10x". An empty part needs its own
        // test because its length equals a `used` of 0. The last condition wants a comma after
        // each of the first three parts and none after the fourth, so "1,2,3" and "1,2,3,4,5" both
        // fail.
        if (part.empty() || used != part.size() || v < 0 || v > 2147483647 ||
            (i < 3) == (comma == std::string::npos))
            throw tav::map::UsageError("--window takes X0,Y0,W,H (four whole numbers, cells)");
        *parts[i] = static_cast<int>(v);
        // After the fourth part `comma` is npos and this wraps to 0, but the loop ends before `at`
        // is read again.
        at = comma + 1;
    }
    return w;
}

// Both fields are set after the batch parser returns, so a text it throws on leaves `o` as it was.
void ParseShard(const std::string& text, MapOptions& o) {
    const tav::batch::Shard s = tav::batch::ParseShard(text);
    // At most kMaxShards: within int.
    o.shard = static_cast<int>(s.index);
    o.shards = static_cast<int>(s.count);
}

// argv[0] is the word "merge" here, which CLI11 skips as it would a program name.
int RunMerge(int argc, char** argv) {
    CLI::App app{
        "Merges the pieces of a map made with --shard I/N into the map a single run makes.",
        "tav merge"};
    std::string out;
    bool quiet = false;
    std::string format = "tif";
    std::vector<std::string> paths;
    app.add_option("-o,--output", out, "folder of the merged map (default: the pieces' folder)");
    app.add_flag("--quiet", quiet, "no progress line");
    app.add_option("--format", format, "tif (the GeoTIFFs), or netcdf (PLANT.nc as well)")
        ->check(CLI::IsMember({"tif", "netcdf"}));
    app.add_option("PIECES", paths, "folders of pieces, piece rasters or their .piece.json")
        ->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help too, with exit code 0; app.exit then prints the help text and
        // the run counts as a success.
        if (e.get_exit_code() == 0) return app.exit(e);
        return Fail(e.what(), 2);
    }
    return tav::map::MergeMaps(paths, out.empty() ? std::nullopt : std::optional<std::string>(out),
                               quiet, format == "netcdf");
}

// The window, shard, years and format are taken as plain text and turned into fields of `o` only
// after the whole line has parsed.
int RunMap(int argc, char** argv) {
    CLI::App app{
        "Predicts every cell of a grid of monthly, ten-day or weekly climate rasters "
        "(see docs/maps.md).",
        "tav map"};
    app.set_version_flag("--version", tav::VersionLine("tav-map"), "print the version and exit");
    MapOptions o;
    std::string window, shard, years, format = "tif";
    app.add_option("--plant", o.plant, "plant file")->required();
    auto* soil = app.add_option("--soil", o.soil, "soil file of every cell");
    auto* soilGrid = app.add_option("--soil-grid", o.soilGrid, "raster of soil classes");
    auto* soilTable = app.add_option("--soil-table", o.soilTable, "CSV class,soil");
    // Grid and table come as a pair, and a single soil file rules out the grid. As the table needs
    // the grid, --soil together with --soil-table fails as well.
    soilGrid->needs(soilTable);
    soilTable->needs(soilGrid);
    soil->excludes(soilGrid);
    app.add_option("--grid", o.grid, "the grid manifest (JSON)")->required();
    app.add_option("-o,--output", o.outDir, "output folder (created if missing)")->required();
    app.add_option("--jobs", o.jobs, "threads (default: every core)")->check(CLI::Range(1, 4096));
    app.add_option("--window", window, "X0,Y0,W,H: the part of the grid to map, in cells");
    app.add_option("--shard", shard, "I/N: only the rows of shard I of N, as a piece to merge");
    app.add_flag("--quiet", o.quiet, "no progress line");
    app.add_option("--format", format, "tif (the GeoTIFFs), or netcdf (PLANT.nc as well)")
        ->check(CLI::IsMember({"tif", "netcdf"}));
    app.add_option("--years", years,
                   "FIRST-LAST: the items hold these years of a climate record (12 bands a year, "
                   "or {year} in their names); writes PLANT_risk.tif");
    app.add_flag("--per-year", o.perYear, "with --years: the map of each year, PLANT_YEAR.tif");
    app.add_flag(
        "--allow-remote", o.allowRemote,
        "let the manifest name GDAL virtual file systems (/vsicurl/, /vsis3/...) and URLs");
    // Only CLI11's own errors are caught below. A UsageError thrown in this block passes on to
    // MapMain, which gives it the same status 2.
    try {
        app.parse(argc, argv);
        // The option rules above let both soil sources be absent, so that case is tested here. A
        // table without its grid has already failed the parse.
        if (o.soil.empty() && o.soilGrid.empty())
            throw tav::map::UsageError("give --soil FILE, or --soil-grid RASTER --soil-table CSV");
        if (!window.empty()) o.window = ParseWindow(window);
        if (!shard.empty()) ParseShard(shard, o);
        o.netcdf = format == "netcdf";
        // Must come before the two tests below, which read o.years.
        if (!years.empty()) o.years = tav::map::ParseYears(years);
        if (o.perYear && !o.years.Any())
            throw tav::map::UsageError("--per-year needs --years FIRST-LAST");
        if (o.years.Any() && o.netcdf)
            throw tav::map::UsageError(
                "--format netcdf makes a single year's map: not with --years");
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        return Fail(e.what(), 2);
    }
    return tav::map::RunMap(o);
}

// Runs the command; its faults become messages and exit statuses.
int MapMain(int argc, char** argv) {
    try {
        // Only the first argument selects the merge; the count and the pointer move together so
        // that RunMerge sees "merge" as argv[0].
        if (argc > 1 && std::strcmp(argv[1], "merge") == 0) return RunMerge(argc - 1, argv + 1);
        return RunMap(argc, argv);
    } catch (const tav::map::UsageError& e) {
        return Fail(e.what(), 2);
    } catch (const tav::FatalError& e) {
        return Fail(e.what(), 1);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
}  // namespace

// The status is kept while the font caches are freed, which happens after a failed run too, since
// MapMain turns exceptions into statuses.
int main(int argc, char** argv) {
    const int status = MapMain(argc, argv);
    tav::map::ReleaseFontCaches();
    return status;
}
