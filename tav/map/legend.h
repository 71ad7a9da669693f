// The quick-look pictures of a map: the best OVLR and the best starting period, each with a
// legend (GDAL reads the bands, cairo draws the picture and its text).
#pragma once

#include <string>

namespace tav::map {

// The longer side of a quick-look's map area, in pixels.
inline constexpr int kQuickLookSide = 600;

// Reads the finished map raster `tifPath` and writes `<dir>/<PLANT>_best_ovlr.png` and
// `<dir>/<PLANT>_best_start.png` (each under a work name, renamed when complete).
void WriteQuickLooks(const std::string& tifPath, const std::string& dir);

// cairo and fontconfig keep their font caches for the life of the process; the program frees them
// before it ends so that leak checkers see a clean exit. Nothing may be drawn afterwards.
void ReleaseFontCaches();

}  // namespace tav::map
