# Cells per second of tav_map() against `tav map` on the same grid and threads: a synthetic grid
# of W x H cells (default 1000 x 1000) holding the sample's monthly averages of Des Moines,
# varied from cell to cell, mapped for maize on deep loam. Both read the same GeoTIFFs.
#
#   Rscript r/bench_map.R [BUILD_DIR] [W] [H] [JOBS]
# The package is taken from BUILD_DIR/r/lib (r/test-package.sh BUILD_DIR installs it there).
args <- commandArgs(trailingOnly = TRUE)
here <- normalizePath(file.path(dirname(sub("^--file=", "",
                                            grep("^--file=", commandArgs(), value = TRUE))), ".."))
build <- normalizePath(if (length(args) >= 1) args[1] else file.path(here, "build"))
width <- if (length(args) >= 2) as.integer(args[2]) else 1000L
height <- if (length(args) >= 3) as.integer(args[3]) else 1000L
jobs <- if (length(args) >= 4) as.integer(args[4]) else 4L
.libPaths(c(file.path(build, "r", "lib"), .libPaths()))
suppressPackageStartupMessages({
    library(tavsuite)
    library(terra)
})
map <- file.path(build, "bin", "tav-map")
if (!file.exists(map)) stop("no ", map, ": build the suite with GDAL first")

work <- tempfile("bench")
dir.create(work)
on.exit(unlink(work, recursive = TRUE))
sample <- file.path(here, "sample")
climate <- tav_read_climate(file.path(sample, "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"))
rows <- matrix(rep(0:(height - 1), each = width), height, width, byrow = TRUE)
cols <- matrix(rep(0:(width - 1), height), height, width, byrow = TRUE)
shift <- list(rain = (rows %% 50) * 4, tmax = (cols %% 11) - 5, tmin = (cols %% 11) - 5,
              tlow = (cols %% 11) - 7)
template <- rast(nrows = height, ncols = width, xmin = -100, xmax = -100 + 0.01 * width,
                 ymin = 45 - 0.01 * height, ymax = 45, crs = "EPSG:4326")
items <- list()
for (item in colnames(climate$values)) {
    layers <- lapply(1:12, function(p) {
        v <- matrix(climate$values[p, item], height, width)
        if (!is.null(shift[[item]])) v <- v + shift[[item]]
        setValues(rast(template), as.vector(t(v)))
    })
    f <- file.path(work, paste0(item, ".tif"))
    writeRaster(rast(layers), f, datatype = "FLT4S", gdal = c("TILED=YES", "COMPRESS=DEFLATE"))
    items[[item]] <- paste0(item, ".tif")
}
writeLines(jsonlite::toJSON(list(kind = 2, start = 1, items = items), auto_unbox = TRUE),
           file.path(work, "grid.json"))
plant <- file.path(sample, "PLANTS/GENERAL/MAIZE.PLT")
soil <- file.path(sample, "SOILS/DEEPLOAM.SOL")
cells <- width * height

# The best of three runs of each.
best <- function(f) min(vapply(1:3, function(i) system.time(f())[["elapsed"]], 0))
cli <- best(function() {
    status <- system2(map, c("--plant", plant, "--soil", soil, "--grid",
                             file.path(work, "grid.json"), "-o", file.path(work, "out"),
                             "--jobs", jobs, "--quiet"))
    if (status != 0) stop("tav map failed")
})
r <- best(function() {
    rasters <- lapply(items, function(f) rast(file.path(work, f)))
    m <- tav_map(rasters, plant, soil, kind = 2, jobs = jobs)
    # The map is complete in memory once its values are there.
    invisible(m)
})
cat(sprintf("grid %d x %d, %d threads\n", width, height, jobs))
cat(sprintf("tav map:  %10.0f cells/s (%.2f s)\n", cells / cli, cli))
cat(sprintf("tav_map:  %10.0f cells/s (%.2f s)\n", cells / r, r))
cat(sprintf("tav_map / tav map: %.0f%%\n", 100 * cli / r))
