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
#include "tav/map/outputs.h"

namespace tav::map {

namespace {

bool fontsUsed = false;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kNodataColour{0.85, 0.85, 0.85};
constexpr Rgb kNoneColour{0.35, 0.35, 0.35};

struct LegendEntry {
    Rgb colour;
    std::string text;
};

// Rating classes of the OVLR: 0-2 high, 3-4 moderate, 5-6 low, 7-8 nil, 9 rapid death.
Rgb ovlrColour(float v) {
    static constexpr Rgb kClasses[5] = {{0.10, 0.59, 0.25},
                                        {0.65, 0.85, 0.42},
                                        {1.00, 1.00, 0.75},
                                        {0.99, 0.68, 0.38},
                                        {0.84, 0.10, 0.11}};
    if (!(v >= 0 && v <= 9)) return kNodataColour;
    const int o = static_cast<int>(v);
    return kClasses[o <= 2 ? 0 : o <= 4 ? 1 : o <= 6 ? 2 : o <= 8 ? 3 : 4];
}

// Twelve colours round the colour wheel, one per column of the climate data.
Rgb columnColour(int column) {
    const double h = (column - 1) / 12.0 * 6.0;
    const int i = static_cast<int>(h);
    const double f = h - i, v = 0.9, s = 0.75;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// Column (1 to 12) of a best start given as the period of the year, 0 for none, -1 for nodata.
int startColumn(float v, const MapMeta& meta) {
    if (v == kNodata || std::isnan(v)) return -1;
    if (v == 0) return 0;
    const int perYear = climateKindInfo(meta.kind)->periodsPerYear;
    const int period = static_cast<int>(v);
    const int column = ((period - meta.start) % perYear + perYear) % perYear + 1;
    return column >= 1 && column <= 12 ? column : -1;
}

std::vector<float> readQuickLook(GDALDataset& ds, int band, int qw, int qh,
                                 const std::string& path) {
    std::vector<float> buf(static_cast<std::size_t>(qw) * qh);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    if (ds.GetRasterBand(band)->RasterIO(GF_Read, 0, 0, ds.GetRasterXSize(), ds.GetRasterYSize(),
                                         buf.data(), qw, qh, GDT_Float32, 0, 0, &extra) != CE_None)
        throw FatalError(path + ": cannot read the map: " + LastGdalError());
    return buf;
}

void drawPicture(const std::string& pngPath, const std::string& title, int qw, int qh,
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

    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < qh; ++y)
        for (int x = 0; x < qw; ++x) {
            const Rgb& c = pixels[static_cast<std::size_t>(y) * qw + x];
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

    const cairo_status_t st = cairo_surface_write_to_png(surface, work.workPath().c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS)
        throw FatalError(pngPath + ": cannot write the picture: " + cairo_status_to_string(st));
    work.commit();
}

}  // namespace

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
    const double f = static_cast<double>(kQuickLookSide) / std::max(w, h);
    const int qw = std::max(1, static_cast<int>(std::lround(w * f)));
    const int qh = std::max(1, static_cast<int>(std::lround(h * f)));
    namespace fs = std::filesystem;

    const std::vector<float> ovlr = readQuickLook(*ds, kBandBestOvlr + 1, qw, qh, tifPath);
    std::vector<Rgb> pixels(ovlr.size());
    std::transform(ovlr.begin(), ovlr.end(), pixels.begin(), ovlrColour);
    drawPicture((fs::path(dir) / (meta.plant + "_best_ovlr.png")).string(),
                meta.plant + ": best OVLR", qw, qh, pixels,
                {{ovlrColour(0), "0 - 2  high"},
                 {ovlrColour(3), "3 - 4  moderate"},
                 {ovlrColour(5), "5 - 6  low"},
                 {ovlrColour(7), "7 - 8  nil"},
                 {ovlrColour(9), "9  rapid death / no season"},
                 {kNodataColour, "nodata"}});

    const std::vector<float> start = readQuickLook(*ds, kBandBestStart + 1, qw, qh, tifPath);
    for (std::size_t i = 0; i < start.size(); ++i) {
        const int c = startColumn(start[i], meta);
        pixels[i] = c < 0 ? kNodataColour : c == 0 ? kNoneColour : columnColour(c);
    }
    std::vector<LegendEntry> legend;
    // Months by name; ten-day periods and weeks by their number in the year.
    for (int c = 1; c <= 12; ++c)
        legend.push_back(
            {columnColour(c),
             meta.kind <= 2 ? meta.labels[c - 1]
                            : (meta.kind <= 4 ? "ten-day period " : "week ") + meta.labels[c - 1]});
    legend.push_back({kNoneColour, "no season"});
    legend.push_back({kNodataColour, "nodata"});
    drawPicture((fs::path(dir) / (meta.plant + "_best_start.png")).string(),
                meta.plant + ": best starting period", qw, qh, pixels, legend);
}

}  // namespace tav::map
