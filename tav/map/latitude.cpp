/*
 * Turns the cell centres of a window into geographic latitudes. The constructor checks the grid
 * and builds one transformation from its CRS to that CRS's own geographic system; Find applies it
 * to a whole window at once.
 */
#include "tav/map/latitude.h"

#include <ogr_spatialref.h>

#include <cmath>

#include "common/errors.h"

namespace tav::map {

LatitudeFinder::LatitudeFinder(const GridInfo& grid, const std::string& gridPath) : grid_(grid) {
    const std::string head =
        gridPath + ": without a daylength raster the latitudes are needed, but ";
    if (!grid.hasGeotransform) throw FatalError(head + "the raster has no geotransform");
    if (grid.crsWkt.empty()) throw FatalError(head + "the raster has no CRS");
    OGRSpatialReference source;
    if (source.importFromWkt(grid.crsWkt.c_str()) != OGRERR_NONE)
        throw FatalError(head + "its CRS cannot be read");
    // Fixes the order as x then y on both sides. Many geographic systems put latitude first by
    // definition, and Find takes the latitude from y.
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference* geographic = source.CloneGeogCS();
    if (!geographic) throw FatalError(head + "its CRS has no geographic coordinate system");
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    toGeographic_.reset(OGRCreateCoordinateTransformation(&source, geographic));
    // The transformation keeps its own copies, so this reference is given up before the result is
    // tested.
    geographic->Release();
    if (!toGeographic_)
        throw FatalError(head + "its CRS cannot be transformed to geographic coordinates");
}

LatitudeFinder::~LatitudeFinder() = default;

void LatitudeFinder::Find(const Window& w, std::vector<double>& out) const {
    const auto& gt = grid_.geotransform;
    const std::size_t n = static_cast<std::size_t>(w.Cells());
    std::vector<double> x(n), y(n);
    std::vector<int> ok(n);
    for (int r = 0; r < w.height; ++r)
        for (int c = 0; c < w.width; ++c) {
            // The half puts the point at the centre: column 0 is at pixel 0.5.
            const double px = w.x0 + c + 0.5, py = w.y0 + r + 0.5;
            const std::size_t i = static_cast<std::size_t>(r) * w.width + c;
            x[i] = gt[0] + px * gt[1] + py * gt[2];
            y[i] = gt[3] + px * gt[4] + py * gt[5];
        }
    out.assign(n, NAN);
    if (n == 0) return;
    // The overall result is not needed, since ok tells for each point whether it succeeded.
    toGeographic_->Transform(static_cast<int>(n), x.data(), y.data(), nullptr, ok.data());
    for (std::size_t i = 0; i < n; ++i)
        if (ok[i] && std::isfinite(y[i])) out[i] = y[i];
}

}  // namespace tav::map
