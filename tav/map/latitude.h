// Geographic latitudes of cell centres, for the day lengths of a map without a daylength raster.
#pragma once

#include <memory>
#include <vector>

#include "tav/map/grid.h"

class OGRCoordinateTransformation;

namespace tav::map {

class LatitudeFinder {
  public:
    // FatalError (naming `gridPath`) when the grid has no geotransform or CRS, or the CRS cannot
    // be transformed to geographic coordinates.
    LatitudeFinder(const GridInfo& grid, const std::string& gridPath);
    ~LatitudeFinder();
    LatitudeFinder(const LatitudeFinder&) = delete;
    LatitudeFinder& operator=(const LatitudeFinder&) = delete;

    // The latitude of every cell centre of the window (grid pixel coordinates), row by row;
    // NaN where the transformation fails.
    void Find(const Window& w, std::vector<double>& out) const;

  private:
    GridInfo grid_;
    std::unique_ptr<OGRCoordinateTransformation> toGeographic_;
};

}  // namespace tav::map
