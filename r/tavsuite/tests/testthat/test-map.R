# Maps: equal cell for cell to `tav map` on the same values, with its layer names; class layers
# labelled and coloured; bad rasters refused.

random_items <- function(template, seed, daylength = FALSE, nodata = 3) {
    set.seed(seed)
    n <- terra::ncell(template) * 12
    u <- function(lo, hi) round(stats::runif(n, lo, hi) * 2) / 2  # halves to test the rounding
    tmax <- u(5, 40)
    items <- list(rain = u(0, 300), evap = u(0, 200), irrig = u(0, 20),
                  flood = sample(c(0, 0, 0, 1), n, TRUE), solar = u(3, 28), tmax = tmax,
                  tmin = tmax - u(5, 14), tlow = tmax - u(15, 22), wind = u(2, 30),
                  wind_max = u(40, 110))
    if (daylength) items$daylength <- round(stats::runif(n, 9, 15), 3)
    # A few cells are nodata in one period of one item.
    for (k in seq_len(nodata)) {
        item <- sample(names(items), 1)
        items[[item]][sample(n, 1)] <- NA
    }
    lapply(items, item_raster, template = template)
}

expect_same_map <- function(m, t) {
    expect_identical(names(m), names(t))
    a <- terra::values(m)
    b <- terra::values(t)
    expect_identical(is.na(a), is.na(b))
    expect_equal(unname(a), unname(b), tolerance = 0)
    expect_equal(as.vector(terra::ext(m)), as.vector(terra::ext(t)))
}

test_that("the sample grid is the map of `tav map`, with class layers for the best start and OVLR", {
    plant <- sample_file("PLANTS/GENERAL/MAIZE.PLT")
    soil <- sample_file("SOILS/DEEPLOAM.SOL")
    m <- tav_map(sample_items(), plant, soil, kind = 2, jobs = 3)
    out <- tempfile("map")
    res <- run_cli(c("--plant", plant, "--soil", soil, "--grid",
                     sample_file("GRIDS/SYNTHETIC/grid.json"), "-o", out, "--quiet"),
                   program = "tav-map")
    expect_equal(res$status, 0)
    expect_same_map(m, terra::rast(file.path(out, "MAIZE.tif")))
    expect_true(terra::is.factor(m)[25] && terra::is.factor(m)[26])
    cats <- terra::cats(m)[[26]]
    expect_identical(as.character(cats[cats[[1]] == 9, 2]), "9 rapid death")
    expect_identical(nrow(terra::coltab(m)[[26]]), 10L)
    starts <- terra::cats(m)[[25]]
    expect_identical(as.character(starts[starts[[1]] == 0, 2]), "no season")
    expect_identical(as.character(starts[starts[[1]] == 1, 2]), "Jan")
})

test_that("random grids equal `tav map`: latitudes from a projected CRS, day lengths given, kinds", {
    plant <- sample_file("PLANTS/GENERAL/SORGHUM.PLT")
    soil <- sample_file("SOILS/SAND.SOL")
    # Transverse Mercator cells between 30 and 65 degrees north: the northern ones have no day
    # length and are nodata, with a warning.
    utm <- terra::rast(nrows = 9, ncols = 6, xmin = 300000, xmax = 600000, ymin = 3300000,
                       ymax = 7300000, crs = "EPSG:32631")
    lonlat <- terra::rast(nrows = 5, ncols = 7, xmin = -10, xmax = 25, ymin = -20, ymax = 5,
                          crs = "EPSG:4326")
    cases <- list(list(template = utm, kind = 2, start = 1, daylength = FALSE, seed = 1),
                  list(template = lonlat, kind = 1, start = 4, daylength = TRUE, seed = 2),
                  list(template = lonlat, kind = 3, start = 20, daylength = FALSE, seed = 3),
                  list(template = utm, kind = 6, start = 50, daylength = TRUE, seed = 4))
    for (k in cases) {
        items <- random_items(k$template, k$seed, k$daylength)
        dir <- write_grid(items, k$kind, k$start)
        t <- cli_map(dir, plant, soil)
        for (jobs in c(1, 4)) {
            m <- suppressWarnings(tav_map(items, plant, soil, kind = k$kind, start = k$start,
                                          jobs = jobs))
            expect_same_map(m, t)
        }
    }
    # A tall grid in many blocks, the first and last cut short, the row of each cell's latitude
    # carried across them.
    withr_blocks <- options(tavsuite.block_cells = 256)
    on.exit(options(withr_blocks), add = TRUE)
    tall <- terra::rast(nrows = 300, ncols = 2, xmin = 0, xmax = 2, ymin = -55, ymax = 55,
                        crs = "EPSG:4326")
    items <- random_items(tall, 6, FALSE, nodata = 20)
    t <- cli_map(write_grid(items, 2, 1), plant, soil)
    expect_same_map(tav_map(items, plant, soil, kind = 2, jobs = 3), t)
    options(withr_blocks)

    items <- random_items(utm, 1, FALSE)
    expect_warning(tav_map(items, plant, soil, kind = 2), "beyond 60 degrees",
                   class = "tav_map_warning")
})

test_that("bad rasters and files are refused with conditions, before any cell", {
    plant <- sample_file("PLANTS/GENERAL/MAIZE.PLT")
    soil <- sample_file("SOILS/DEEPLOAM.SOL")
    g <- terra::rast(nrows = 3, ncols = 4, xmin = 0, xmax = 4, ymin = 40, ymax = 43,
                     crs = "EPSG:4326")
    items <- random_items(g, 5, nodata = 0)
    bad <- function(change) {
        x <- items
        x[names(change)] <- change
        x
    }
    wide <- terra::rast(nrows = 3, ncols = 5, xmin = 0, xmax = 5, ymin = 40, ymax = 43,
                        crs = "EPSG:4326")
    moved <- terra::shift(items$tmin, dx = 1)
    cases <- list(
        list(items = bad(list(tmin = items$tmin[[1:11]])), message = "has 11 layers, not 12"),
        list(items = bad(list(tmin = item_raster(1:180, wide))),
             message = "\"tmin\" raster is not on the grid of the \"rain\" raster \\(5 x 3 cells, not 4 x 3\\)"),
        list(items = bad(list(tmin = moved)), message = "another extent"),
        list(items = items[names(items) != "wind"], message = "\"wind\" is missing"),
        list(items = c(items, list(snow = items$rain)), message = "unknown item \"snow\""),
        list(items = bad(list(tmax = 1:12)), message = "not a SpatRaster"),
        list(items = unname(items), message = "named list"))
    for (k in cases)
        expect_error(tav_map(k$items, plant, soil, kind = 2), k$message,
                     class = "tav_raster_error")
    expect_error(tav_map(items, plant, soil, kind = 2, start = 3), class = "tav_value_error")
    expect_error(tav_map(items, plant, soil, kind = 9), class = "tav_value_error")
    expect_error(tav_map(items, plant, soil, kind = 1, start = 13), class = "tav_value_error")
    expect_error(tav_map(items, plant, soil, kind = 2, jobs = 0), class = "tav_value_error")
    e <- tryCatch(tav_map(items, sample_file("PLANTS/GENERAL/OILPALM.PLT"), soil, kind = 2),
                  error = identity)
    expect_s3_class(e, "tav_file_error")
    expect_match(conditionMessage(e), "OILPALM.PLT: a perennial plant \\(SUMDU 9999\\) has no")
    expect_error(tav_map(items, tempfile(), soil, kind = 2), ": cannot open",
                 class = "tav_file_error")
    # Without a CRS there is no latitude for the day lengths.
    nocrs <- lapply(items, function(r) {
        terra::crs(r) <- ""
        r
    })
    expect_error(tav_map(nocrs, plant, soil, kind = 2), "no CRS", class = "tav_file_error")
})

test_that("rasters that are their files are read on the threads, as `tav map` and terra read them", {
    plant <- sample_file("PLANTS/GENERAL/MAIZE.PLT")
    soil <- sample_file("SOILS/DEEPLOAM.SOL")
    g <- terra::rast(nrows = 40, ncols = 9, xmin = -95, xmax = -86, ymin = 20, ymax = 60,
                     crs = "EPSG:4326")
    items <- random_items(g, 11, nodata = 12)
    dir <- write_grid(items, 2)
    t <- cli_map(dir, plant, soil)
    from_files <- function() {
        lapply(stats::setNames(nm = names(items)),
               function(n) terra::rast(file.path(dir, paste0(n, ".tif"))))
    }
    files <- from_files()
    # Which rasters the package reads itself: a file's twelve bands as they stand, nothing else.
    expect_identical(tavsuite:::tav_native_source(files$rain),
                     normalizePath(file.path(dir, "rain.tif")))
    # (A SpatRaster's settings are shared by its copies: each case opens the file anew.)
    flagged <- terra::rast(file.path(dir, "rain.tif"))
    terra::NAflag(flagged) <- 0
    scaled <- terra::rast(file.path(dir, "rain.tif"))
    terra::scoff(scaled) <- cbind(rep(2, 12), rep(0, 12))
    thirteen <- file.path(dir, "thirteen.tif")
    terra::writeRaster(c(files$rain[[1]], files$rain), thirteen, datatype = "FLT8S")
    for (r in list(flagged, scaled, terra::rast(thirteen)[[2:13]], files$rain * 1, items$rain))
        expect_identical(tavsuite:::tav_native_source(r), "")
    cache <- terra::gdalCache()
    # Blocks of a few rows, so that many blocks are read on the threads; every N of threads, and
    # GDAL's own threads asked for in the environment (left to the session, not to the threads).
    old <- options(tavsuite.block_cells = 45)
    on.exit(options(old), add = TRUE)
    Sys.setenv(GDAL_NUM_THREADS = "ALL_CPUS")
    on.exit(Sys.unsetenv("GDAL_NUM_THREADS"), add = TRUE)
    for (jobs in c(1, 3)) {
        expect_same_map(suppressWarnings(tav_map(files, plant, soil, kind = 2, jobs = jobs)), t)
    }
    expect_identical(unname(terra::getGDALconfig("GDAL_NUM_THREADS")), "ALL_CPUS")
    Sys.unsetenv("GDAL_NUM_THREADS")
    # Files read here beside rasters that R reads (one in memory, one with R's own NA flag),
    # equal to terra reading every one.
    # A file of thirteen bands, its first twelve given, is left to terra by the package.
    mixed <- from_files()
    mixed$tmax <- mixed$tmax + 0
    terra::NAflag(mixed$rain) <- -1e30
    evap13 <- file.path(dir, "evap13.tif")
    terra::writeRaster(c(mixed$evap, mixed$evap[[1]]), evap13, datatype = "FLT8S", NAflag = -1e30)
    mixed$evap <- terra::rast(evap13)[[1:12]]
    m <- suppressWarnings(tav_map(mixed, plant, soil, kind = 2, jobs = 2))
    expect_same_map(m, t)
    options(tavsuite.native_read = FALSE)
    expect_same_map(suppressWarnings(tav_map(from_files(), plant, soil, kind = 2, jobs = 2)), t)
    # The R session's GDAL is left as it was (its block cache).
    expect_identical(terra::gdalCache(), cache)
})
