// A map over a climate record (`tav map --years FIRST-LAST`): every cell predicted for every year
// from a fresh state, the seasons counted by start and class over the years (as a station's
// record counts them), and the files of the risk and of each year.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tav/engine/record_risk.h"
#include "tav/map/grid.h"
#include "tav/map/manifest.h"
#include "tav/map/outputs.h"

namespace tav::map {

struct PieceInfo;
class OutputSet;

// The years of a record: FIRST to LAST, each a whole year 1 to 9999.
struct YearRange {
    int first = 0, last = 0;
    int Count() const { return last - first + 1; }
    bool Any() const { return first > 0; }
    std::string Text() const { return std::to_string(first) + "-" + std::to_string(last); }
};
inline constexpr int kMaxRecordYears = 1000;

// Parses "FIRST-LAST"; UsageError unless FIRST <= LAST, both years 1 to 9999, at most
// kMaxRecordYears years.
YearRange ParseYears(const std::string& text);

// A path with "{year}" in it, and the path with each "{year}" replaced by `year`.
bool HasYearPattern(const std::string& path);
std::string ExpandYear(const std::string& path, int year);

// The bands of PLANT_risk.tif, 0-based: the share of the years in class k (SeasonClass order:
// high, moderate, low, nil, death, ran_out) from start s at band k * 12 + s, then these three.
inline constexpr int kRiskBandSeason = 6 * 12;  // share of the years with a season, any start
inline constexpr int kRiskBandModeStart = kRiskBandSeason + 1;  // the most frequent best start
inline constexpr int kRiskBandModeShare = kRiskBandSeason + 2;  // the share of years it is best
inline constexpr int kRiskBandHighStart = kRiskBandSeason + 3;  // first start of most high years
inline constexpr int kRiskBandHighMask = kRiskBandSeason + 4;   // those starts, as a mask
inline constexpr int kRiskBandCount = kRiskBandSeason + 5;

std::vector<std::string> RiskBandDescriptions(const MapMeta& meta);

// The rasters of every item over the years: one raster of 12 x Y bands (a NetCDF's time axis of
// Y x 12 steps is such a raster), or one raster (or twelve files) per year named by "{year}".
class RecordInputs {
  public:
    explicit RecordInputs(YearRange years) : years_(years) {}
    // Opens the item's rasters (checking each year's on the grid of the first) and returns the
    // raster the map keeps for the item: the one of 12 x Y bands, or the first year's.
    // UsageError for a raster whose bands are not 12 x Y or a missing year's file.
    InputRaster OpenItem(const ItemSource& src, const std::string& label, bool allowRemote);
    // Reads year `year` (0-based) of item `item` (in the order of open()).
    void Read(std::size_t item, InputRaster& raster, const Window& w, int year, double scale,
              double offset, std::vector<double>& out);
    // Every file the item's rasters read, and its names through GDAL's virtual file systems.
    std::vector<std::string> Files(std::size_t item) const;
    std::vector<std::string> RemoteNames(std::size_t item) const;
    const YearRange& Years() const { return years_; }

  private:
    struct Item {
        std::vector<std::vector<std::string>> yearFiles;  // by year; empty: one raster of 12 x Y
        std::vector<std::string> files, remote;           // every year's
        std::string label, variable;
        bool allowRemote = false;
    };
    YearRange years_;
    std::vector<Item> items_;
};

// The seasons of one block's cells counted over the years, one year at a time.
class RiskBlock {
  public:
    void Reset(std::size_t cells);
    // Adds one year: the map's bands of the block's cells (band-major) and their faults.
    void Add(const std::vector<float>& bands, const std::vector<uint8_t>& fault);
    // The risk bands (band-major) over the years added; kind and start give the periods of the
    // year of the best start.
    void Bands(int kind, int start, std::vector<float>& out) const;
    // Each cell's fault over the years: the first year's that leaves it without values, or the
    // soil's stop, or none.
    const std::vector<uint8_t>& Faults() const { return fault_; }

  private:
    struct Cell {
        std::array<SeasonTally, 12> starts{};
        BestStartCounts best{};
        int withSeason = 0, stopped = 0;
    };
    std::vector<Cell> cells_;
    std::vector<uint8_t> fault_;
    int years_ = 0;
};

// Where the years' bands and the risk of each block go: the files of the set, or a shard's piece.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    // The map's 28 bands of year `year` (0-based), band-major.
    virtual void WriteYear(const Window& w, int year, const std::vector<float>& bands) = 0;
    virtual void WriteRisk(const Window& w, const std::vector<float>& risk) = 0;
    virtual void Finish() = 0;
};

// The files of a record map in the work folder `dir`: PLANT_risk.tif, PLANT.provenance.json and,
// with `perYear`, PLANT_YEAR.tif of each year.
std::unique_ptr<RecordSink> RecordSetSink(const std::string& dir, const GridInfo& grid,
                                          const MapMeta& meta, YearRange years, bool perYear);
// A shard's piece at `path`: the risk bands, then (with `perYear`) the 28 bands of each year.
std::unique_ptr<RecordSink> RecordPieceSink(const std::string& path, const GridInfo& grid,
                                            const MapMeta& meta, YearRange years, bool perYear);
int RecordPieceBands(YearRange years, bool perYear);

// The names of a record map's files.
std::vector<std::string> RecordSetNames(const std::string& plant, YearRange years, bool perYear);

// The provenance record of a year's file: the map's, with the year.
std::string YearProvenance(const std::string& provenance, int year);

// Writes the tiles of the pieces (checked, by shard) into the set's sink, in the order a single
// run writes them.
void MergeRecordPieces(const std::vector<DatasetPtr>& rasters, const std::vector<PieceInfo>& pieces,
                       const std::vector<int>& byShard, RecordSink& sink, bool quiet);

}  // namespace tav::map
