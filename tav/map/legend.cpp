/*
 * Draws two small PNG pictures of a finished map, each with a title and a legend: the best OVLR
 * and the best starting period. WriteQuickLooks reads the bands already reduced to picture size,
 * turns each value into a colour and passes pixels and legend to DrawPicture, which paints them
 * with cairo. Values outside the expected range take the nodata colour. Drawing text sets
 * fontsUsed, which tells ReleaseFontCaches whether there is anything to free.
 */
#include "tav/map/legend.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "batch/work_file.h"
#include "common/climate_kind.h"
#include "common/errors.h"
#include "tav/map/cell_bands.h"
#include "tav/map/grid.h"
#include "tav/map/map_palette.h"
#include "tav/map/outputs.h"

namespace tav::map {

namespace {

bool fontsUsed = false;

struct Rgb {
    double r, g, b;
};

Rgb RgbOf(Rgb8 c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0};
}
const Rgb kNodataColour = RgbOf(NodataColour());
const Rgb kNoneColour = RgbOf(NoSeasonColour());
const Rgb kAnyColour = RgbOf(AnyStartColour());

struct LegendEntry {
    Rgb colour;
    std::string text;
};

Rgb ColourOfOvlr(float v) {
    // Written as a negated range so that NaN, for which both comparisons are false, also becomes
    // nodata. The cast drops decimals: 3.7 takes the colour of 3.
    if (!(v >= 0 && v <= 9)) return kNodataColour;
    return RgbOf(OvlrColour(static_cast<int>(v)));
}

Rgb ColourOfColumn(int column) {
    return RgbOf(ColumnColour(column));
}

// Column (1 to 12) of a best start given as the period of the year, 0 for none, -1 for nodata.
int StartColumn(float v, const MapMeta& meta) {
    const int perYear = ClimateKindInfoOf(meta.kind)->periodsPerYear;
    // Anything but a period of the year (a piece is a file a user can change) is nodata.
    if (!(v >= 0 && v <= perYear) || v != std::floor(v)) return -1;
    if (v == 0) return 0;
    const int period = static_cast<int>(v);
    // Counts from the map's first period, wrapping round the year. With 12 periods and start 11,
    // period 2 gives (2 - 11) % 12 = -9, then 3, so column 4, after 11, 12 and 1. Adding perYear
    // is needed because % keeps the minus sign. With more periods in the year the column can pass
    // 12, which is nodata.
    const int column = ((period - meta.start) % perYear + perYear) % perYear + 1;
    return column >= 1 && column <= 12 ? column : -1;
}

std::vector<float> ReadQuickLook(GDALDataset& ds, int band, int qw, int qh,
                                 const std::string& path) {
    std::vector<float> buf(static_cast<std::size_t>(qw) * qh);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    // Nearest neighbour takes values that occur in the map. An average of periods 1 and 12, or of
    // a value and nodata, would be a number no cell has.
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    if (ds.GetRasterBand(band)->RasterIO(GF_Read, 0, 0, ds.GetRasterXSize(), ds.GetRasterYSize(),
                                         buf.data(), qw, qh, GDT_Float32, 0, 0, &extra) != CE_None)
        throw FatalError(path + ": cannot read the map: " + LastGdalError());
    return buf;
}

// `pixels` holds qw * qh colours row by row. The picture lies below the title with the legend to
// its right, and the height follows the taller of the two, so a long legend beside a flat map is
// not cut off.
void DrawPicture(const std::string& pngPath, const std::string& title, int qw, int qh,
                 const std::vector<Rgb>& pixels, const std::vector<LegendEntry>& legend) {
    constexpr int margin = 16, titleHeight = 34, swatch = 16, lineHeight = 24, legendWidth = 230;
    const int width = margin + qw + margin + legendWidth;
    const int legendHeight = lineHeight * static_cast<int>(legend.size() + 1);
    const int height = titleHeight + std::max(qh, legendHeight) + margin;
    batch::WorkFile work(pngPath);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards, or
    // later drawing could work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < qh; ++y)
        for (int x = 0; x < qw; ++x) {
            const Rgb& c = pixels[static_cast<std::size_t>(y) * qw + x];
            // The stride is in bytes and may include padding, so the row is found on the byte
            // pointer before the cast to 32-bit pixels. RGB24 keeps red, green and blue in the low
            // 24 bits of each.
            auto* px = reinterpret_cast<uint32_t*>(data + (titleHeight + y) * stride) + margin + x;
            *px = (static_cast<uint32_t>(std::lround(c.r * 255)) << 16) |
                  (static_cast<uint32_t>(std::lround(c.g * 255)) << 8) |
                  static_cast<uint32_t>(std::lround(c.b * 255));
        }
    cairo_surface_mark_dirty(surface);

    fontsUsed = true;
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, margin, 23);
    cairo_show_text(cr, title.c_str());

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    const double lx = margin + qw + margin;
    double ly = titleHeight;
    for (const LegendEntry& e : legend) {
        cairo_rectangle(cr, lx, ly, swatch, swatch);
        cairo_set_source_rgb(cr, e.colour.r, e.colour.g, e.colour.b);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, lx + swatch + 8, ly + 13);
        cairo_show_text(cr, e.text.c_str());
        ly += lineHeight;
    }
    cairo_destroy(cr);

    // The surface is destroyed before the status is tested, so the throw leaves nothing behind,
    // and Commit is reached only after the PNG was written in full.
    const cairo_status_t st = cairo_surface_write_to_png(surface, work.WorkPath().c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS)
        throw FatalError(pngPath + ": cannot write the picture: " + cairo_status_to_string(st));
    work.Commit();
}

}  // namespace

// Cairo's caches hold fontconfig objects, so they are emptied before FcFini. No cairo object may
// be in use at this time, so call it only when no picture is being drawn.
void ReleaseFontCaches() {
    if (!fontsUsed) return;
    cairo_debug_reset_static_data();
    FcFini();
    fontsUsed = false;
}

void WriteQuickLooks(const std::string& tifPath, const std::string& dir) {
    InitGdal();
    DatasetPtr ds(GDALDataset::Open(tifPath.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    if (!ds) throw FatalError(tifPath + ": cannot open the map: " + LastGdalError());
    const MapMeta meta = ReadMapMeta(*ds, tifPath);
    const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize();
    // The longer side becomes kQuickLookSide, and smaller maps are enlarged to it. A map of 3000 x
    // 1500 cells gets a picture half as high as it is wide. The lower limit of 1 below keeps a
    // very narrow map from rounding to no pixels.
    const double f = static_cast<double>(kQuickLookSide) / std::max(w, h);
    const int qw = std::max(1, static_cast<int>(std::lround(w * f)));
    const int qh = std::max(1, static_cast<int>(std::lround(h * f)));
    namespace fs = std::filesystem;

    // The band constants count from 0 and GDAL from 1, hence the + 1.
    const std::vector<float> ovlr = ReadQuickLook(*ds, kBandBestOvlr + 1, qw, qh, tifPath);
    std::vector<Rgb> pixels(ovlr.size());
    std::transform(ovlr.begin(), ovlr.end(), pixels.begin(), ColourOfOvlr);
    DrawPicture((fs::path(dir) / (meta.plant + "_best_ovlr.png")).string(),
                meta.plant + ": best OVLR", qw, qh, pixels,
                {{ColourOfOvlr(0), "0 - 2  high"},
                 {ColourOfOvlr(3), "3 - 4  moderate"},
                 {ColourOfOvlr(5), "5 - 6  low"},
                 {ColourOfOvlr(7), "7 - 8  nil"},
                 {ColourOfOvlr(9), "9  rapid death / no season"},
                 {kNodataColour, "nodata"}});

    const std::vector<float> start = ReadQuickLook(*ds, kBandBestStart + 1, qw, qh, tifPath);
    const std::vector<float> size = ReadQuickLook(*ds, kBandWindowSize + 1, qw, qh, tifPath);
    // The order of the tests matters: nodata and no season are settled before the window size is
    // looked at, and a window of all 12 columns gets the one colour for any start instead of that
    // of its first column.
    for (std::size_t i = 0; i < start.size(); ++i) {
        const int c = StartColumn(start[i], meta);
        pixels[i] = c < 0              ? kNodataColour
                    : c == 0           ? kNoneColour
                    : size[i] == 12.0f ? kAnyColour
                                       : ColourOfColumn(c);
    }
    std::vector<LegendEntry> legend;
    // Months by name; ten-day periods and weeks by their number in the year.
    for (int c = 1; c <= 12; ++c)
        legend.push_back(
            {ColourOfColumn(c),
             meta.kind <= 2 ? meta.labels[c - 1]
                            : (meta.kind <= 4 ? "ten-day period " : "week ") + meta.labels[c - 1]});
    legend.push_back({kAnyColour, kAnyStartName});
    legend.push_back({kNoneColour, kNoSeasonName});
    legend.push_back({kNodataColour, "nodata"});
    DrawPicture((fs::path(dir) / (meta.plant + "_best_start.png")).string(),
                meta.plant + ": best starting period (first of the sowing window)", qw, qh, pixels,
                legend);
}

}  // namespace tav::map
