// The map's reading of its rasters cell by cell gives the values of the band-by-band reader, for
// every kind of raster a manifest may name.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tav/map/grid.h"
#include "tests/map/map_fixture.h"

namespace tav::map {
namespace {

using test::RasterLayout;
using test::WriteRaster;

// A value of band b at (c, r), with nodata and NaN cells among them.
double Sample(int b, int c, int r) {
    // Both patterns move with the band, so a cell can be nodata in one band and valid in the next.
    // In the formula below column, row and band have different weights, so a mix-up of axes or
    // bands changes the values.
    if ((c + r + b) % 7 == 3) return -9999;
    if ((c * 3 + r + b) % 11 == 5) return NAN;
    return 0.37 * b - 1.9 * c + 0.61 * r + 1e-3 * (b * c * r);
}

// Compares the bits, so even 0.0 and -0.0 count as different. NaNs may differ in their bits, which
// is why any two of them are taken as equal.
bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Every cell of Read() (band-major) against ReadByCell() (cell by cell), with and without a
// conversion of units, over a window that starts inside the raster.
void ExpectSameReads(InputRaster& raster, const Window& w, const std::string& what) {
    // Each band gets its own factor and offset, so a conversion applied to the wrong band gives a
    // wrong value.
    std::array<double, 12> mul{}, add{};
    for (int b = 0; b < 12; ++b) {
        mul[b] = 0.1 + b;
        add[b] = -2.5 * b;
    }
    std::vector<double> byBand, byCell;
    for (const bool convert : {false, true}) {
        raster.Read(w, 0.5, 3, byBand);
        // Null pointers ask for the values without a conversion. The 0.5 and 3 are the same in
        // both calls, so what they do must come out alike.
        raster.ReadByCell(w, 0.5, 3, convert ? mul.data() : nullptr, convert ? add.data() : nullptr,
                          byCell);
        const std::size_t cells = static_cast<std::size_t>(w.Cells());
        ASSERT_EQ(byCell.size(), cells * 12) << what;
        int nans = 0;
        for (std::size_t c = 0; c < cells; ++c)
            for (int b = 0; b < 12; ++b) {
                // The two orders differ: with 10 cells, band 2 of cell 3 is at 2 * 10 + 3 = 23 in
                // byBand and at 3 * 12 + 2 = 38 in byCell.
                double want = byBand[b * cells + c];
                if (convert) want = want * mul[b] + add[b];
                nans += std::isnan(want);
                ASSERT_TRUE(Same(byCell[c * 12 + b], want))
                    << what << " cell " << c << " band " << b << ": " << byCell[c * 12 + b]
                    << " != " << want;
            }
        // Without a NaN in the window the comparison would say nothing about nodata, so the sample
        // has to hold some. A NaN stays NaN through the conversion.
        EXPECT_GT(nans, 0) << what << ": the sample holds nodata";
    }
}

TEST(InputRaster, ReadByCellGivesTheValuesOfReadForEveryKindOfRaster) {
    e2e::Scratch s(std::vector<std::string>{});
    const Window window{2, 1, 9, 6};
    struct Case {
        const char* what;
        bool float64;
        bool int16WithScale;
        bool perBandFiles;
    };
    for (const Case& k : {Case{"Float32", false, false, false}, Case{"Float64", true, false, false},
                          Case{"Int16 with scale and offset", false, true, false},
                          Case{"Float32, a file per band", false, false, true}}) {
        RasterLayout layout;
        layout.width = 13;
        layout.height = 8;
        layout.nodata = -9999;
        layout.float64 = k.float64;
        std::vector<std::string> files;
        if (k.perBandFiles) {
            layout.bands = 1;
            // Each file has a single band, so the band index WriteRaster passes in is ignored and
            // the captured b picks the sample. Captured by value, it stays that file's own band.
            for (int b = 0; b < 12; ++b) {
                files.push_back(s.Path("band" + std::to_string(b) + ".tif"));
                WriteRaster(files.back(), layout,
                            [b](int, int c, int r) { return Sample(b, c, r); });
            }
        } else if (k.int16WithScale) {
            files.push_back(s.Path("int16.tif"));
            GDALAllRegister();
            GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
                files.back().c_str(), layout.width, layout.height, 12, GDT_Int16, nullptr);
            ASSERT_NE(ds, nullptr);
            std::vector<double> row(layout.width);
            for (int b = 0; b < 12; ++b) {
                GDALRasterBand* band = ds->GetRasterBand(b + 1);
                band->SetNoDataValue(-9999);
                band->SetScale(0.1);
                band->SetOffset(-4);
                for (int r = 0; r < layout.height; ++r) {
                    for (int c = 0; c < layout.width; ++c) {
                        const double v = Sample(b, c, r);
                        // Nodata is written as the stored number -9999, before scale and offset.
                        // Int16 cannot hold NaN, so those cells get 7, an ordinary value. The
                        // others are kept to a tenth: 1.26 is stored as 13.
                        row[c] = v == -9999 ? v : std::isnan(v) ? 7 : std::round(v * 10);
                    }
                    ASSERT_EQ(band->RasterIO(GF_Write, 0, r, layout.width, 1, row.data(),
                                             layout.width, 1, GDT_Float64, 0, 0),
                              CE_None);
                }
            }
            // Closing the dataset writes out what GDAL still holds in memory, so it must come
            // before InputRaster opens the same file.
            GDALClose(ds);
        } else {
            files.push_back(s.Path("all.tif"));
            WriteRaster(files.back(), layout, Sample);
        }
        InputRaster raster(files, 12, "\"rain\"", "", false);
        ExpectSameReads(raster, window, k.what);
    }
}

}  // namespace
}  // namespace tav::map
