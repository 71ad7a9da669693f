/*
 * Carries a map over a range of years, from the parsed range to the output files. RecordInputs
 * opens an item's rasters and reads one year of them by index. A RiskBlock is reset for a block,
 * given each year's bands in turn, then asked for the shares over those years. The results go to a
 * RecordSink, which writes a set of files or one shard's piece; MergeRecordPieces reads pieces
 * back into a sink. Counting, descriptions, sinks and merge all rely on the same band order.
 */
#include "tav/map/record_map.h"

#include <gdal_priv.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "batch/progress.h"
#include "batch/usage_error.h"
#include "batch/work_file.h"
#include "common/errors.h"
#include "tav/map/cell_bands.h"
#include "tav/map/cell_climate.h"
#include "tav/map/map_files.h"
#include "tav/map/pieces.h"

namespace tav::map {

namespace fs = std::filesystem;
using batch::UsageError;

// Splits at the first dash and checks each side by itself. "1991-2020" gives 1991 and 2020, 30
// years; in "1991-2020-5" the second part is "2020-5", which is too long and is refused.
YearRange ParseYears(const std::string& text) {
    const auto bad = [&] {
        return UsageError("--years takes FIRST-LAST: two whole years from 1 to 9999 (\"" + text +
                          "\")");
    };
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size()) throw bad();
    auto year = [&](const std::string& part) {
        // At most four digits and nothing else, so stoi can neither overflow nor stop early at a
        // stray character, and 9999 is the upper bound without a test of its own.
        if (part.empty() || part.size() > 4 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            throw bad();
        const int y = std::stoi(part);
        if (y < 1) throw bad();
        return y;
    };
    YearRange r{year(text.substr(0, dash)), year(text.substr(dash + 1))};
    if (r.first > r.last)
        throw UsageError("--years " + text + ": the first year comes after the last");
    // Count includes both ends, so 1001-2000 is 1000 years and passes, while 1000-2000 is 1001 and
    // does not.
    if (r.Count() > kMaxRecordYears)
        throw UsageError("--years " + text + ": " + std::to_string(r.Count()) +
                         " years, more than the " + std::to_string(kMaxRecordYears) +
                         " a map takes");
    return r;
}

bool HasYearPattern(const std::string& path) {
    return path.find("{year}") != std::string::npos;
}

std::string ExpandYear(const std::string& path, int year) {
    std::string out = path;
    const std::string y = std::to_string(year);
    // The search goes on after the inserted year, not from the start, so replaced text is not
    // scanned again. The 6 is the length of "{year}": "p_{year}.tif" with 1991 becomes
    // "p_1991.tif".
    for (std::size_t at = out.find("{year}"); at != std::string::npos;
         at = out.find("{year}", at + y.size()))
        out.replace(at, 6, y);
    return out;
}

// One text for each risk band, in the order RiskBlock::Bands fills them: the class is the outer
// loop and the start the inner one, then the five summary bands. The writers take their band count
// from the length of this list, so a band added here needs its constant and its values too.
std::vector<std::string> RiskBandDescriptions(const MapMeta& meta) {
    static const char* const kClass[kSeasonClasses] = {"high (OVLR 0-2)", "moderate (OVLR 3-4)",
                                                       "low (OVLR 5-6)",  "nil (OVLR 7-9)",
                                                       "death (LGS 99)",  "ran out (LGS 88)"};
    std::vector<std::string> d;
    for (int k = 0; k < kSeasonClasses; ++k)
        for (int s = 0; s < 12; ++s)
            d.push_back(std::string("share of years ") + kClass[k] + ", start " + meta.labels[s]);
    d.push_back("share of years with a season from any start");
    d.push_back("most frequent best start (period of the year, 0 none)");
    d.push_back("share of years whose best start it is");
    d.push_back("first start with the most years high (period of the year, 0 none)");
    d.push_back("starts with the most years high, as a mask (start j sets bit j-1)");
    return d;
}

// ---- inputs ----

InputRaster RecordInputs::OpenItem(const ItemSource& src, const std::string& label,
                                   bool allowRemote) {
    Item item;
    item.label = label;
    item.variable = src.variable;
    item.allowRemote = allowRemote;
    const std::vector<std::string> names =
        src.periodPaths.empty() ? std::vector<std::string>{src.resolvedPath} : src.periodPaths;
    // One name with the pattern is enough to treat the item as files by year; a name without it
    // then stands for the same file in every year.
    const bool pattern = std::any_of(names.begin(), names.end(), HasYearPattern);
    const int years = years_.Count();
    if (!pattern) {
        if (names.size() > 1)
            throw UsageError(src.path + ": the " + label +
                             " raster is a list of twelve files, one year: name the files of "
                             "each year with {year} for --years " +
                             years_.Text());
        const std::string name = src.variable.empty()
                                     ? names.front()
                                     : "NETCDF:\"" + names.front() + "\":" + src.variable;
        CheckInputFile(name, allowRemote, "the " + label + " raster");
        {
            // The band count is checked here, ahead of InputRaster, so that the message can name
            // the years: 30 years need 360 bands. A raster that does not open counts as 0 and goes
            // on to InputRaster. The inner scope closes this dataset before the file is opened
            // again.
            DatasetPtr ds(GDALDataset::Open(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
            const int count = ds ? ds->GetRasterCount() : 0;
            if (count > 0 && count != 12 * years)
                throw UsageError(name + ": the " + label + " raster has " + std::to_string(count) +
                                 " bands, not " + std::to_string(12 * years) +
                                 " (12 periods for each of the " + std::to_string(years) +
                                 " years of --years " + years_.Text() + ")");
        }
        // yearFiles stays empty for this item, which is how Read knows that one raster holds all
        // the years.
        InputRaster raster(names, 12 * years, label, src.variable, allowRemote);
        item.files = raster.Files();
        item.remote = raster.RemoteNames();
        items_.push_back(std::move(item));
        return raster;
    }
    // Only the first year's raster outlives the loop. Every other one is opened to check its bands
    // and grid and to collect its file names, then closed at the end of its turn, so a long record
    // does not pile up open files.
    std::optional<InputRaster> first;
    for (int y = 0; y < years; ++y) {
        const int year = years_.first + y;
        std::vector<std::string> files;
        for (const std::string& n : names) files.push_back(ExpandYear(n, year));
        for (const std::string& f : files) {
            // A bad file is reported again as a usage error with its year, since a user who gave
            // only the pattern has not typed the expanded name.
            try {
                CheckInputFile(src.variable.empty() ? f : "NETCDF:\"" + f + "\":" + src.variable,
                               allowRemote, "the " + label + " raster");
            } catch (const FatalError& e) {
                throw UsageError(std::string(e.what()) + " (the year " + std::to_string(year) +
                                 " of --years " + years_.Text() + ")");
            }
        }
        InputRaster raster(files, 12, label, src.variable, allowRemote);
        if (first) raster.CheckSameGrid(first->Grid(), first->Path());
        // The file names are copied before the raster is moved into first below.
        item.files.insert(item.files.end(), raster.Files().begin(), raster.Files().end());
        item.remote.insert(item.remote.end(), raster.RemoteNames().begin(),
                           raster.RemoteNames().end());
        item.yearFiles.push_back(std::move(files));
        if (!first) first.emplace(std::move(raster));
    }
    items_.push_back(std::move(item));
    // Needs at least one year in the range, which ParseYears ensures; with none, first would be
    // empty.
    return std::move(*first);
}

// The item index follows the order of the OpenItem calls, and raster has to be the one OpenItem
// returned for that item. Three cases: a slice of the one long raster, the first year's raster
// already open, or another year's files opened for this read alone.
void RecordInputs::Read(std::size_t item, InputRaster& raster, const Window& w, int year,
                        double scale, double offset, std::vector<double>& out) {
    const Item& it = items_[item];
    if (it.yearFiles.empty()) {
        // Year 2 starts after 24 bands and takes the next 12.
        raster.ReadBands(w, 12 * year, 12, scale, offset, out);
    } else if (year == 0) {
        raster.Read(w, scale, offset, out);
    } else {
        // A year's own files, opened for its read: the files of a long record would exceed the
        // open files a process may hold.
        InputRaster r(it.yearFiles[static_cast<std::size_t>(year)], 12, it.label, it.variable,
                      it.allowRemote);
        r.Read(w, scale, offset, out);
    }
}

std::vector<std::string> RecordInputs::Files(std::size_t item) const {
    return items_[item].files;
}

std::vector<std::string> RecordInputs::RemoteNames(std::size_t item) const {
    return items_[item].remote;
}

// ---- counting ----

namespace {

// A cell whose soil stopped the run still counts as a year, so it is kept apart from the faults
// that leave a cell blank.
bool LeavesNoValues(uint8_t fault) {
    return fault != kCellOk && fault != kCellSoilStopped;
}

float ShareOf(int n, int years) {
    return static_cast<float>(static_cast<double>(n) / years);
}

}  // namespace

// Has to come before the first Add of a block: it sets the number of cells, which Add and Bands
// use as the stride between bands, and clears the counts of the block before.
void RiskBlock::Reset(std::size_t cells) {
    cells_.assign(cells, Cell{});
    fault_.assign(cells, kCellOk);
    years_ = 0;
}

// Both vectors must follow the cell order and count given to Reset. The year is counted once for
// the whole block, so years_ is the same divisor for every cell.
void RiskBlock::Add(const std::vector<float>& bands, const std::vector<uint8_t>& fault) {
    const std::size_t n = cells_.size();
    ++years_;
    YearSeasons y;
    for (std::size_t c = 0; c < n; ++c) {
        // Once one year has left a cell without values, the later years are skipped and its first
        // such fault stays. Bands then leaves the cell as no data, whatever earlier years had
        // counted.
        if (LeavesNoValues(fault_[c])) continue;
        const uint8_t f = fault[c];
        // A soil stop is remembered through later good years, but a later fault that leaves no
        // values replaces it.
        if (LeavesNoValues(f) || f == kCellSoilStopped) fault_[c] = f;
        if (LeavesNoValues(f)) continue;
        Cell& cell = cells_[c];
        if (f == kCellSoilStopped) {
            y.status = YearSeasons::Status::Stopped;
            ++cell.stopped;
        } else {
            y.status = YearSeasons::Status::Seasons;
            for (std::size_t s = 0; s < 12; ++s) {
                // Band-major layout: bands 0 to 11 hold the LGS of the twelve starts and 12 to 23
                // their OVLR. With 100 cells, start 2 of cell 5 is at 205 for LGS and at 1405 for
                // OVLR.
                y.lgs[s] = bands[s * n + c];
                y.ovlr[s] = static_cast<int16_t>(bands[(12 + s) * n + c]);
            }
        }
        const YearBest best = TallyYear(y, cell.starts);
        // Slot 0 counts the years without a best start, so the twelve starts use slots 1 to 12.
        ++cell.best[static_cast<std::size_t>(best.start)];
        if (best.ovlr) ++cell.withSeason;
    }
}

// Divides by the number of years added, so at least one Add has to come first. Everything starts
// as no data, and a cell left out by the tests below keeps it.
void RiskBlock::Bands(int kind, int start, std::vector<float>& out) const {
    const std::size_t n = cells_.size();
    out.assign(n * kRiskBandCount, kNodata);
    for (std::size_t c = 0; c < n; ++c) {
        if (LeavesNoValues(fault_[c])) continue;
        const Cell& cell = cells_[c];
        // A soil that stops every year's run gives no seasons to share out, as in the map.
        if (cell.stopped < years_)
            for (std::size_t k = 0; k < kSeasonClasses; ++k)
                for (std::size_t s = 0; s < 12; ++s)
                    out[(k * 12 + s) * n + c] = ShareOf(cell.starts[s].counts[k], years_);
        // The five summary bands are written even for a cell stopped in every year; only its class
        // shares stay no data.
        out[kRiskBandSeason * n + c] = ShareOf(cell.withSeason, years_);
        // The mode is a start number counted from the first period of the climate. PeriodOfYear
        // turns it into a period of the year, while 0 means none and is passed on as it is.
        const int mode = MostFrequentBest(cell.best);
        out[kRiskBandModeStart * n + c] =
            mode == 0 ? 0.0f : static_cast<float>(PeriodOfYear(kind, start, mode));
        out[kRiskBandModeShare * n + c] =
            mode == 0 ? 0.0f : ShareOf(cell.best[static_cast<std::size_t>(mode)], years_);
        // The record's best starts, as a station's record names them: the most high years.
        const std::uint16_t high = MostHighYears(cell.starts);
        // The lowest set bit is the first start: a mask of binary 10100 has starts 3 and 5, and
        // two trailing zeros plus 1 give 3. Zero is handled apart because countr_zero would return
        // the full width of 16.
        const int first = high == 0 ? 0 : std::countr_zero(high) + 1;
        out[kRiskBandHighStart * n + c] =
            first == 0 ? 0.0f : static_cast<float>(PeriodOfYear(kind, start, first));
        // The mask stays in start numbers, unlike the band before it. Twelve bits reach at most
        // 4095, which a float holds exactly.
        out[kRiskBandHighMask * n + c] = static_cast<float>(high);
    }
}

// ---- files ----

namespace {

// Looks only at GDAL's last error, so callers reset it before the calls they want to judge; an old
// failure would otherwise be taken for theirs.
bool GdalFailed() {
    return CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal;
}

// A tiled Float32 GeoTIFF of any number of bands, each band's tiles apart (so that a year's bands
// are written without the others), made under a work name and renamed by Finish().
class BandRasterWriter {
  public:
    BandRasterWriter(std::string finalPath, const GridInfo& grid,
                     const std::vector<std::string>& descriptions,
                     const std::vector<std::pair<std::string, std::string>>& metadata)
        : finalPath_(std::move(finalPath)), work_(finalPath_) {
        InitGdal();
        const TileSize tile = TileSizeFor(grid.width, grid.height);
        GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
        if (!gtiff) throw FatalError("GDAL has no GTiff driver");
        const std::string bx = "BLOCKXSIZE=" + std::to_string(tile.x);
        const std::string by = "BLOCKYSIZE=" + std::to_string(tile.y);
        const char* options[] = {"TILED=YES",        bx.c_str(),    by.c_str(),
                                 "COMPRESS=DEFLATE", "PREDICTOR=3", "INTERLEAVE=BAND",
                                 "BIGTIFF=IF_SAFER", nullptr};
        CPLErrorReset();
        ds_.reset(gtiff->Create(work_.WorkPath().c_str(), grid.width, grid.height,
                                static_cast<int>(descriptions.size()), GDT_Float32,
                                const_cast<char**>(options)));
        if (!ds_) throw FatalError(finalPath_ + ": cannot create the map: " + LastGdalError());
        PlaceOnGrid(*ds_, grid);
        for (const auto& [key, value] : metadata) ds_->SetMetadataItem(key.c_str(), value.c_str());
        // GDAL numbers bands from 1, the lists here from 0.
        for (std::size_t b = 0; b < descriptions.size(); ++b) {
            GDALRasterBand* band = ds_->GetRasterBand(static_cast<int>(b) + 1);
            band->SetNoDataValue(kNodata);
            band->SetDescription(descriptions[b].c_str());
        }
    }

    // Writes bands first+1 .. first+count of a window from band-major values.
    void Write(const Window& w, int first, int count, const float* values) {
        std::vector<int> list(static_cast<std::size_t>(count));
        // With first 77 and count 28, this lists GDAL bands 78 to 105.
        for (int b = 0; b < count; ++b) list[b] = first + b + 1;
        CPLErrorReset();
        // The const_cast is there because RasterIO takes one buffer type for both directions;
        // GF_Write only reads from it. Spacings of 0 mean tightly packed values, one whole band
        // after another.
        if (ds_->RasterIO(GF_Write, w.x0, w.y0, w.width, w.height, const_cast<float*>(values),
                          w.width, w.height, GDT_Float32, count, list.data(), 0, 0, 0,
                          nullptr) != CE_None)
            throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
        // RasterIO may leave the tiles in GDAL's cache, where a full disk goes unnoticed. Flushing
        // brings the failure out at the window that caused it, and keeps the cached tiles from
        // building up.
        ds_->FlushCache();
        if (GdalFailed())
            throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
    }

    // Called once, after the last Write, since it gives up the dataset. Closing can still write,
    // so the error is checked after it, and the work file is committed only when nothing failed.
    void Finish() {
        CPLErrorReset();
        ds_->FlushCache();
        GDALClose(GDALDataset::ToHandle(ds_.release()));
        if (GdalFailed())
            throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
        work_.Commit();
    }

  private:
    std::string finalPath_;
    batch::WorkFile work_;
    // Declared after work_, so that on an early exit the dataset is closed before the work file
    // object is destroyed.
    DatasetPtr ds_;
};

// TAV_PER_YEAR goes into pieces only; it tells whether yearly bands follow the risk bands.
std::vector<std::pair<std::string, std::string>> MetadataOf(const MapMeta& meta, YearRange years,
                                                            bool piece, bool perYear) {
    std::string labels;
    for (int i = 0; i < 12; ++i) labels += (i ? "," : "") + meta.labels[i];
    std::vector<std::pair<std::string, std::string>> md = {
        {"TAV_PLANT", meta.plant},
        {"TAV_CLIMATE_KIND", std::to_string(meta.kind)},
        {"TAV_START", std::to_string(meta.start)},
        {"TAV_PERIOD_LABELS", labels},
        {"TAV_YEARS", years.Text()}};
    if (piece) md.emplace_back("TAV_PER_YEAR", perYear ? "1" : "0");
    md.emplace_back("TAV_PROVENANCE", meta.provenance);
    return md;
}

// The tile may have two different sides but WriteCog takes one block size, so the larger is used.
int BlockOf(const GridInfo& grid) {
    const TileSize tile = TileSizeFor(grid.width, grid.height);
    return std::max(tile.x, tile.y);
}

// The COG of a finished work raster, which is then removed.
void CogOf(const std::string& work, const std::string& path, int block) {
    {
        // The scope closes the dataset before the file is removed. If the COG fails, the throw
        // leaves the work raster in place.
        DatasetPtr ds(GDALDataset::Open(work.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        if (!ds) throw FatalError(work + ": cannot open the map: " + LastGdalError());
        WriteCog(*ds, path, block);
    }
    std::remove(work.c_str());
}

std::vector<std::string> YearBandDescriptions(YearRange years) {
    std::vector<std::string> d;
    for (int y = 0; y < years.Count(); ++y)
        for (int b = 0; b < kBandCount; ++b)
            d.push_back(std::to_string(years.first + y) + ": band " + std::to_string(b + 1));
    return d;
}

// The files of a record's set. Every year's bands go into one work raster (each band in tiles of
// its own), from which each year's map is made in turn at the end: two files open, whatever the
// number of years.
class SetSink : public RecordSink {
  public:
    SetSink(const std::string& dir, const GridInfo& grid, const MapMeta& meta, YearRange years,
            bool perYear)
        : dir_(dir), grid_(grid), meta_(meta), years_(years), block_(BlockOf(grid)) {
        // The work names are built from dir_ and meta_, which the initializer list has already
        // set.
        risk_ = std::make_unique<BandRasterWriter>(RiskWork(), grid, RiskBandDescriptions(meta),
                                                   MetadataOf(meta, years, false, false));
        if (perYear)
            yearsWork_ = std::make_unique<BandRasterWriter>(
                YearsWork(), grid, YearBandDescriptions(years),
                std::vector<std::pair<std::string, std::string>>{});
    }

    void WriteYear(const Window& w, int year, const std::vector<float>& bands) override {
        // Year 2 with 28 bands a year starts at band 56. Without yearly maps there is no raster
        // and the call does nothing.
        if (yearsWork_) yearsWork_->Write(w, year * kBandCount, kBandCount, bands.data());
    }
    void WriteRisk(const Window& w, const std::vector<float>& risk) override {
        risk_->Write(w, 0, kRiskBandCount, risk.data());
    }
    void Finish() override {
        // Finish renames the raster to its dotted work name, and only then can CogOf open it and
        // write the file the user sees.
        risk_->Finish();
        CogOf(RiskWork(), (fs::path(dir_) / (meta_.plant + "_risk.tif")).string(), block_);
        if (yearsWork_) WriteYears();
        WriteTextFile((fs::path(dir_) / (meta_.plant + ".provenance.json")).string(),
                      nlohmann::json::parse(meta_.provenance).dump(2) + "\n");
    }

  private:
    // Each year's map, as a single year's run writes it: its work raster tile by tile, then the
    // COG.
    void WriteYears() {
        // Closed first, because the same file is opened for reading just below.
        yearsWork_->Finish();
        {
            DatasetPtr all(
                GDALDataset::Open(YearsWork().c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
            if (!all) throw FatalError(YearsWork() + ": cannot open the map: " + LastGdalError());
            const TileSize tile = TileSizeFor(grid_.width, grid_.height);
            std::vector<float> values;
            std::vector<int> bands(kBandCount);
            for (int y = 0; y < years_.Count(); ++y) {
                const int year = years_.first + y;
                MapMeta m = meta_;
                // Each year's map carries its own record, so its provenance differs from the risk
                // map's by the year.
                m.provenance = YearProvenance(meta_.provenance, year);
                {
                    // The scope ends the writer before CogOf reads its raster.
                    MapRasterWriter writer(YearWork(year), grid_, m);
                    // For the third year (y = 2) and 28 bands this is 57 to 84, the bands
                    // WriteYear filled for it.
                    for (int b = 0; b < kBandCount; ++b) bands[b] = y * kBandCount + b + 1;
                    for (int ty = 0; ty < grid_.height; ty += tile.y)
                        for (int tx = 0; tx < grid_.width; tx += tile.x) {
                            // Tiles at the right and bottom edges are cut to the grid: with a
                            // width of 600 and tiles of 256 the last one is 88 wide. The steps
                            // match the stored tiles, so no tile has to be read twice for a year.
                            const Window w{tx, ty, std::min(tile.x, grid_.width - tx),
                                           std::min(tile.y, grid_.height - ty)};
                            values.resize(static_cast<std::size_t>(w.Cells()) * kBandCount);
                            if (all->RasterIO(GF_Read, w.x0, w.y0, w.width, w.height, values.data(),
                                              w.width, w.height, GDT_Float32, kBandCount,
                                              bands.data(), 0, 0, 0, nullptr) != CE_None)
                                throw FatalError(YearsWork() +
                                                 ": cannot read the map: " + LastGdalError());
                            writer.Write(w, values);
                        }
                    writer.Finish();
                }
                CogOf(
                    YearWork(year),
                    (fs::path(dir_) / (meta_.plant + "_" + std::to_string(year) + ".tif")).string(),
                    block_);
            }
        }
        // After the scope above, so that the raster is closed by then.
        std::remove(YearsWork().c_str());
    }

    std::string RiskWork() const {
        return (fs::path(dir_) / ("." + meta_.plant + ".risk.tif")).string();
    }
    std::string YearsWork() const {
        return (fs::path(dir_) / ("." + meta_.plant + ".years.tif")).string();
    }
    std::string YearWork(int year) const {
        return (fs::path(dir_) / ("." + meta_.plant + ".year-" + std::to_string(year) + ".tif"))
            .string();
    }

    std::string dir_;
    GridInfo grid_;
    MapMeta meta_;
    YearRange years_;
    int block_;
    std::unique_ptr<BandRasterWriter> risk_;
    std::unique_ptr<BandRasterWriter> yearsWork_;
};

// Risk bands first, then the years: the offsets in PieceSink and in MergeRecordPieces count on
// this order.
std::vector<std::string> PieceDescriptions(const MapMeta& meta, YearRange years, bool perYear) {
    std::vector<std::string> d = RiskBandDescriptions(meta);
    if (perYear)
        for (const std::string& y : YearBandDescriptions(years)) d.push_back(y);
    return d;
}

class PieceSink : public RecordSink {
  public:
    PieceSink(const std::string& path, const GridInfo& grid, const MapMeta& meta, YearRange years,
              bool perYear)
        : perYear_(perYear),
          writer_(path, grid, PieceDescriptions(meta, years, perYear),
                  MetadataOf(meta, years, true, perYear)) {}
    void WriteYear(const Window& w, int year, const std::vector<float>& bands) override {
        // The yearly bands lie behind the risk bands, so year 2 starts at 77 + 2 * 28 = 133.
        if (perYear_)
            writer_.Write(w, kRiskBandCount + year * kBandCount, kBandCount, bands.data());
    }
    void WriteRisk(const Window& w, const std::vector<float>& risk) override {
        writer_.Write(w, 0, kRiskBandCount, risk.data());
    }
    void Finish() override { writer_.Finish(); }

  private:
    bool perYear_;
    BandRasterWriter writer_;
};

}  // namespace

std::unique_ptr<RecordSink> RecordSetSink(const std::string& dir, const GridInfo& grid,
                                          const MapMeta& meta, YearRange years, bool perYear) {
    return std::make_unique<SetSink>(dir, grid, meta, years, perYear);
}

std::unique_ptr<RecordSink> RecordPieceSink(const std::string& path, const GridInfo& grid,
                                            const MapMeta& meta, YearRange years, bool perYear) {
    return std::make_unique<PieceSink>(path, grid, meta, years, perYear);
}

// The band count of the raster PieceSink writes: 30 years with yearly maps give 77 + 30 * 28 =
// 917, without them 77.
int RecordPieceBands(YearRange years, bool perYear) {
    return kRiskBandCount + (perYear ? years.Count() * kBandCount : 0);
}

// Has to agree with the names SetSink::Finish gives its files; the dotted work rasters are not
// listed, as they are removed by then.
std::vector<std::string> RecordSetNames(const std::string& plant, YearRange years, bool perYear) {
    std::vector<std::string> names = {plant + "_risk.tif", plant + ".provenance.json"};
    if (perYear)
        for (int y = years.first; y <= years.last; ++y)
            names.push_back(plant + "_" + std::to_string(y) + ".tif");
    return names;
}

// Unlike the readers of a record in provenance.cpp, this parse throws on text that is not JSON.
std::string YearProvenance(const std::string& provenance, int year) {
    nlohmann::json record = nlohmann::json::parse(provenance);
    record["year"] = year;
    return record.dump();
}

// Walks the whole grid tile by tile and reads each tile from the piece that holds its rows. Shards
// count from 1: byShard gives the index of a shard's entry in pieces, while rasters is indexed by
// the shard itself. The range of years, the grid and the perYear choice come from the first shard
// and are used for all of them.
void MergeRecordPieces(const std::vector<DatasetPtr>& rasters, const std::vector<PieceInfo>& pieces,
                       const std::vector<int>& byShard, RecordSink& sink, bool quiet) {
    const PieceInfo& first = pieces[static_cast<std::size_t>(byShard[1])];
    const YearRange years{first.firstYear, first.lastYear};
    const int n = first.shards;
    batch::Progress progress(static_cast<long long>(first.grid.width) * first.grid.height, !quiet,
                             batch::Progress::CellsLine("merge"));
    long long done = 0;
    std::vector<float> risk, bands;
    const TileSize tile = TileSizeFor(first.grid.width, first.grid.height);
    int shard = 1;
    for (int ty = 0; ty < first.grid.height; ty += tile.y) {
        // Rows in a piece count from 1 and lastRow is included, while ty counts from 0. If shard 1
        // ends at row 256, the block at ty = 256 begins with row 257 and moves on to shard 2. The
        // shard only goes forward, so the pieces must follow one another down the grid.
        while (shard < n && pieces[static_cast<std::size_t>(byShard[shard])].lastRow < ty + 1)
            ++shard;
        const PieceInfo& p = pieces[static_cast<std::size_t>(byShard[shard])];
        GDALDataset& ds = *rasters[static_cast<std::size_t>(shard)];
        const int rows = std::min(tile.y, first.grid.height - ty);
        // A block is read from one piece, so a piece may not end inside it: at ty = 256 with 256
        // rows, a piece ending at row 300 is refused.
        if (ty + rows > p.lastRow)
            throw FatalError(p.file + ": the piece's rows do not end at a block");
        for (int tx = 0; tx < first.grid.width; tx += tile.x) {
            const Window w{tx, ty, std::min(tile.x, first.grid.width - tx), rows};
            const std::size_t cells = static_cast<std::size_t>(w.Cells());
            auto read = [&](int firstBand, int count, std::vector<float>& out) {
                out.resize(cells * static_cast<std::size_t>(count));
                std::vector<int> list(static_cast<std::size_t>(count));
                for (int b = 0; b < count; ++b) list[b] = firstBand + b + 1;
                // The row is turned from the grid's count into the piece's own: a piece with
                // firstRow 257 holds ty = 256 as its row 0. Columns need no shift, as a piece is
                // read at the grid's own x.
                if (ds.RasterIO(GF_Read, w.x0, ty - (p.firstRow - 1), w.width, w.height, out.data(),
                                w.width, w.height, GDT_Float32, count, list.data(), 0, 0, 0,
                                nullptr) != CE_None)
                    throw FatalError(p.file + ": cannot read the piece: " + LastGdalError());
            };
            if (first.perYear)
                for (int y = 0; y < years.Count(); ++y) {
                    read(kRiskBandCount + y * kBandCount, kBandCount, bands);
                    sink.WriteYear(w, y, bands);
                }
            read(0, kRiskBandCount, risk);
            sink.WriteRisk(w, risk);
            done += w.Cells();
            progress.Update(done);
        }
    }
    progress.End();
    // Reached only when every tile has been copied; a throw before it leaves the set unfinished.
    sink.Finish();
}

}  // namespace tav::map
