# The command line the package is compared with: TAV_BIN_DIR names the folder of `tav` and
# `tav-map` (ctest sets it); without it the comparisons are skipped.
tav_bin <- function(program = "tav") {
    dir <- Sys.getenv("TAV_BIN_DIR")
    path <- file.path(dir, program)
    if (!nzchar(dir) || !file.exists(path)) testthat::skip(paste("no", program, "in TAV_BIN_DIR"))
    path
}

sample_file <- function(...) tav_example(file.path(...))

# Runs the command line in `dir`; its standard output, standard error and status.
run_cli <- function(args, dir = tav_example(), program = "tav") {
    bin <- tav_bin(program)
    out <- tempfile()
    err <- tempfile()
    old <- setwd(dir)
    on.exit(setwd(old))
    status <- system2(bin, shQuote(args), stdout = out, stderr = err)
    list(out = paste(readLines(out, warn = FALSE), collapse = "\n"),
         err = readLines(err, warn = FALSE), status = status)
}

# A CSV of the command line read as results-formats.md tells an R user to read it.
read_cli_csv <- function(text) {
    utils::read.csv(text = text, stringsAsFactors = FALSE,
                    colClasses = c(lgs_code = "character", stop = "character"))
}

# The twelve layers of one climate item over a small grid.
item_raster <- function(values, template) {
    terra::rast(template, nlyrs = 12, vals = values)
}

# Writes the rasters of `items` as GeoTIFFs and a grid manifest for `tav map` beside them.
write_grid <- function(items, kind, start = 1) {
    dir <- tempfile("grid")
    dir.create(dir)
    paths <- list()
    for (n in names(items)) {
        f <- file.path(dir, paste0(n, ".tif"))
        terra::writeRaster(items[[n]], f, datatype = "FLT8S", NAflag = -1e30, overwrite = TRUE)
        paths[[n]] <- basename(f)
    }
    manifest <- list(kind = kind, start = start, items = paths)
    writeLines(jsonlite::toJSON(manifest, auto_unbox = TRUE), file.path(dir, "grid.json"))
    dir
}

# The map of `tav map` on a grid written by write_grid, read back as a SpatRaster.
cli_map <- function(dir, plant, soil) {
    out <- file.path(dir, "out")
    res <- run_cli(c("--plant", plant, "--soil", soil, "--grid", file.path(dir, "grid.json"),
                     "-o", out, "--quiet", "--jobs", "2"), program = "tav-map")
    if (res$status != 0) stop("tav map failed: ", paste(res$err, collapse = "\n"))
    terra::rast(file.path(out, sub("[.][^.]*$", ".tif", basename(plant))))
}

# The items of the sample grid, as its manifest scales them.
sample_items <- function() {
    g <- sample_file("GRIDS", "SYNTHETIC")
    items <- lapply(stats::setNames(nm = c("rain", "evap", "irrig", "flood", "solar", "tmax",
                                           "tmin", "tlow", "wind", "wind_max")),
                    function(n) terra::rast(file.path(g, paste0(n, ".tif"))))
    items$solar <- items$solar * 0.1
    items
}
