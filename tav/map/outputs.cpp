/*
 * Writes a map's GeoTIFF window by window, reads the metadata of such a raster back, and turns
 * counts of cells into CSV text. The writer's constructor creates the raster under a work name and
 * tags it with grid, plant, labels and provenance; Write adds cells, and Finish closes and renames
 * it, so nothing can be written after Finish. ReadMapMeta takes the same tags back out and refuses
 * a raster without them. GDAL's error state is cleared before a write and read after it, which
 * turns late failures into FatalError.
 */
#include "tav/map/outputs.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "batch/names.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/map/cell_bands.h"

namespace tav::map {

// Doubles from 16 until the side is covered or 256 is reached: 10 cells give 16, 100 give 128,
// 2000 give 256. The doubling keeps every result a power of two, which the merge's tile rows rely
// on.
TileSize TileSizeFor(int width, int height) {
    auto side = [](int n) {
        int t = 16;
        while (t < 256 && t < n) t *= 2;
        return t;
    };
    return {side(width), side(height)};
}

void PlaceOnGrid(GDALDataset& ds, const GridInfo& grid) {
    if (grid.hasGeotransform) {
        double gt[6];
        for (int i = 0; i < 6; ++i) gt[i] = grid.geotransform[i];
        ds.SetGeoTransform(gt);
    }
    if (!grid.crsWkt.empty()) {
        OGRSpatialReference srs;
        if (srs.importFromWkt(grid.crsWkt.c_str()) == OGRERR_NONE) ds.SetSpatialRef(&srs);
    }
}

namespace {

std::string BandDescription(int band, const MapMeta& meta) {
    // Band numbers here count from 0, so the OVLR bands reuse the twelve labels shifted by 12:
    // band 13 is described with labels[1].
    if (band < 12) return "LGS, start " + meta.labels[band];
    if (band < 24) return "OVLR, start " + meta.labels[band - 12];
    if (band == kBandBestStart) return "best start (period of the year, 0 none)";
    if (band == kBandBestOvlr) return "best OVLR (9 when no start gives a season)";
    if (band == kBandWindowSize) return "sowing window: number of starts at the best OVLR (0 none)";
    return "sowing window: its starts as a mask (start j sets bit j-1)";
}

std::string JoinLabels(const std::array<std::string, 12>& labels) {
    std::string s;
    // ReadMapMeta splits this text at its commas, so a label must not hold one itself.
    for (int i = 0; i < 12; ++i) s += (i ? "," : "") + labels[i];
    return s;
}

}  // namespace

namespace {

bool GtiffHasZstd(GDALDriver& gtiff) {
    const char* list = gtiff.GetMetadataItem(GDAL_DMD_CREATIONOPTIONLIST);
    // A driver that gives no option list counts as lacking zstd, and the caller falls back to
    // deflate.
    return list && std::strstr(list, "ZSTD") != nullptr;
}

}  // namespace

MapRasterWriter::MapRasterWriter(std::string finalPath, const GridInfo& grid, const MapMeta& meta,
                                 RasterEncoding encoding)
    : finalPath_(std::move(finalPath)),
      work_(finalPath_),
      tile_(TileSizeFor(grid.width, grid.height)) {
    InitGdal();
    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!gtiff) throw FatalError("GDAL has no GTiff driver");
    // The options vector holds bare pointers into these strings, so they must stay alive and
    // unchanged until Create returns.
    const std::string bx = "BLOCKXSIZE=" + std::to_string(tile_.x);
    const std::string by = "BLOCKYSIZE=" + std::to_string(tile_.y);
    const std::string threads = "NUM_THREADS=" + std::to_string(std::max(1, encoding.threads));
    std::vector<const char*> options = {"TILED=YES", bx.c_str(), by.c_str(), "BIGTIFF=IF_SAFER"};
    if (!encoding.work) {
        options.insert(options.end(), {"COMPRESS=DEFLATE", "PREDICTOR=3", threads.c_str()});
    } else if (GtiffHasZstd(*gtiff)) {
        options.insert(options.end(), {"COMPRESS=ZSTD", "ZSTD_LEVEL=1", "INTERLEAVE=BAND"});
    } else {
        options.insert(options.end(), {"COMPRESS=DEFLATE", "ZLEVEL=1", "INTERLEAVE=BAND"});
    }
    // GDAL finds the end of the option list by its null pointer.
    options.push_back(nullptr);
    CPLErrorReset();
    ds_.reset(gtiff->Create(work_.WorkPath().c_str(), grid.width, grid.height, kBandCount,
                            GDT_Float32, const_cast<char**>(options.data())));
    if (!ds_) throw FatalError(finalPath_ + ": cannot create the map: " + LastGdalError());
    PlaceOnGrid(*ds_, grid);
    ds_->SetMetadataItem("TAV_PLANT", meta.plant.c_str());
    ds_->SetMetadataItem("TAV_CLIMATE_KIND", std::to_string(meta.kind).c_str());
    ds_->SetMetadataItem("TAV_START", std::to_string(meta.start).c_str());
    ds_->SetMetadataItem("TAV_PERIOD_LABELS", JoinLabels(meta.labels).c_str());
    ds_->SetMetadataItem("TAV_PROVENANCE", meta.provenance.c_str());
    for (int b = 0; b < kBandCount; ++b) {
        // GDAL numbers bands from 1, while the band constants and descriptions count from 0.
        GDALRasterBand* band = ds_->GetRasterBand(b + 1);
        band->SetNoDataValue(kNodata);
        band->SetDescription(BandDescription(b, meta).c_str());
    }
}

MapRasterWriter::~MapRasterWriter() {
    // The work file of a map never finished is removed with work_.
    ds_.reset();
}

// The values must hold kBandCount blocks of width x height floats, one band after another. The
// null band list selects bands 1 to kBandCount in order, and the zero spacings mean tightly packed
// cells.
void MapRasterWriter::Write(const Window& w, const std::vector<float>& values) {
    CPLErrorReset();
    if (ds_->RasterIO(GF_Write, w.x0, w.y0, w.width, w.height, const_cast<float*>(values.data()),
                      w.width, w.height, GDT_Float32, kBandCount, nullptr, 0, 0, 0,
                      nullptr) != CE_None)
        throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
    // The tiles written are complete: out of memory with them (a full disk shows here).
    ds_->FlushCache();
    // The flush may fail after RasterIO has succeeded, because cached blocks reach the disk here;
    // the error state cleared at the start shows it.
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
        throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
}

void MapRasterWriter::Finish() {
    CPLErrorReset();
    ds_->FlushCache();
    // Ownership is given up before the close, so the destructor finds an empty pointer and does
    // not close the dataset twice. Closing writes what remains of the file, hence the error check
    // and the rename come after it.
    GDALDataset* ds = ds_.release();
    GDALClose(GDALDataset::ToHandle(ds));
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal)
        throw FatalError(finalPath_ + ": cannot write the map: " + LastGdalError());
    work_.Commit();
}

MapMeta ReadMapMeta(GDALDataset& ds, const std::string& path, int bands) {
    MapMeta meta;
    const char* plant = ds.GetMetadataItem("TAV_PLANT");
    const char* kind = ds.GetMetadataItem("TAV_CLIMATE_KIND");
    const char* start = ds.GetMetadataItem("TAV_START");
    const char* labels = ds.GetMetadataItem("TAV_PERIOD_LABELS");
    const char* provenance = ds.GetMetadataItem("TAV_PROVENANCE");
    if (!plant || !kind || !start || !labels || !provenance || ds.GetRasterCount() != bands)
        throw FatalError(path + ": not a map of this suite (metadata or bands missing)");
    meta.plant = plant;
    meta.kind = std::atoi(kind);
    meta.start = std::atoi(start);
    meta.provenance = provenance;
    // The kind is looked up before its periodsPerYear is read, since the lookup yields null for an
    // unknown kind. The start counts from 1 up to that number of periods.
    if (!batch::IsPlainName(meta.plant) || !ClimateKindInfoOf(meta.kind) || meta.start < 1 ||
        meta.start > ClimateKindInfoOf(meta.kind)->periodsPerYear)
        throw FatalError(path + ": the map's metadata do not hold together");
    std::string all = labels;
    for (int i = 0; i < 12; ++i) {
        const auto comma = all.find(',');
        // Without a further comma the whole rest becomes the label and the remainder turns empty,
        // so a shorter list leaves its last labels empty.
        meta.labels[i] = all.substr(0, comma);
        all = comma == std::string::npos ? std::string() : all.substr(comma + 1);
    }
    return meta;
}

void CountClasses(const std::vector<float>& bestOvlr, ClassCounts& counts) {
    for (float v : bestOvlr) {
        // The range test comes first so that the cast to int is defined. NaN fails it, and 3.5
        // fails the comparison with 3, so both are counted at index 10.
        if (v >= 0 && v <= 9 && v == static_cast<float>(static_cast<int>(v)))
            ++counts[static_cast<int>(v)];
        else
            ++counts[10];
    }
}

std::string ClassesCsv(const ClassCounts& counts) {
    static const char* const kClass[10] = {"high", "high", "high", "moderate", "moderate",
                                           "low",  "low",  "nil",  "nil",      "rapid death"};
    std::string csv = "best_ovlr,class,cells\n";
    for (int i = 0; i < 10; ++i)
        csv += std::to_string(i) + "," + kClass[i] + "," + std::to_string(counts[i]) + "\n";
    csv += "nodata,nodata," + std::to_string(counts[10]) + "\n";
    return csv;
}

void WriteTextFile(const std::string& path, const std::string& text) {
    batch::WorkFile work(path);
    {
        std::ofstream out(work.WorkPath(), std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw FatalError(path + ": cannot write the file");
    }
    work.Commit();
}

}  // namespace tav::map
