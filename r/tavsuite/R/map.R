# Maps over terra rasters, cell for cell as the suite's map program predicts them.

tav_raster_error <- function(message, call = sys.call(-1)) {
    tav_fail(list(error = c("tav_raster_error", "tav_value_error"), message = message, file = "",
                  line = 0L, reason = message), call)
}

tav_periods_per_year <- c(12L, 12L, 36L, 36L, 52L, 52L)

# One colour per column of the climate round the colour wheel for the best start, as the map's
# quick-look picture draws it.

tav_column_colour <- function(column) {
    h <- (column - 1) / 12 * 6
    i <- floor(h)
    f <- h - i
    v <- 0.9
    s <- 0.75
    p <- v * (1 - s)
    q <- v * (1 - s * f)
    t <- v * (1 - s * (1 - f))
    rgb3 <- switch(i %% 6 + 1, c(v, t, p), c(q, v, p), c(p, v, t), c(p, q, v), c(t, p, v),
                   c(v, p, q))
    grDevices::rgb(rgb3[1], rgb3[2], rgb3[3])
}

tav_period_of_year <- function(kind, start, column) {
    n <- tav_periods_per_year[kind]
    (start - 1 + column - 1) %% n + 1
}

tav_grid_text <- function(r) paste(terra::ncol(r), "x", terra::nrow(r), "cells")

# The file a raster's values are, when they are its twelve bands as the file holds them: no
# layer in memory, no window, no scale, offset or NA flag set in R. The package reads such a file
# itself, on its threads; "" when terra must read the raster. (The option tavsuite.native_read =
# FALSE has terra read every raster.)
tav_native_source <- function(r) {
    if (!isTRUE(getOption("tavsuite.native_read", TRUE))) return("")
    s <- terra::sources(r)
    if (length(s) != 1L || !nzchar(s) || any(terra::inMemory(r)) || any(terra::window(r)))
        return("")
    if (!identical(as.integer(terra::sources(r, bands = TRUE)$bands), 1:12)) return("")
    so <- terra::scoff(r)
    if (any(so[, 1] != 1) || any(so[, 2] != 0) || !all(is.nan(terra::NAflag(r)))) return("")
    if (!file.exists(s)) return("")
    normalizePath(s)
}

tav_check_items <- function(items) {
    if (!is.list(items) || !length(items) || is.null(names(items)) || any(!nzchar(names(items))))
        tav_raster_error("items must be a named list of SpatRasters (rain, evap, ...)",
                         sys.call(-1))
    unknown <- setdiff(names(items), tav_items)
    if (length(unknown))
        tav_raster_error(paste0("unknown item \"", unknown[1], "\" (the items are ",
                                paste(tav_items, collapse = ", "), ")"), sys.call(-1))
    if (anyDuplicated(names(items)))
        tav_raster_error(paste0("the item \"", names(items)[anyDuplicated(names(items))],
                                "\" is given twice"), sys.call(-1))
    needed <- setdiff(tav_items, c("irrig", "flood", "daylength"))
    missing <- setdiff(needed, names(items))
    if (length(missing))
        tav_raster_error(paste0("the item \"", missing[1], "\" is missing (only irrig, flood ",
                                "and daylength may be left out)"), sys.call(-1))
    given <- tav_items[tav_items %in% names(items)]
    for (n in given) {
        if (!inherits(items[[n]], "SpatRaster"))
            tav_raster_error(paste0("the \"", n, "\" item is not a SpatRaster"), sys.call(-1))
        if (terra::nlyr(items[[n]]) != 12)
            tav_raster_error(paste0("the \"", n, "\" raster has ", terra::nlyr(items[[n]]),
                                    " layers, not 12 (one a period)"), sys.call(-1))
    }
    ref <- items[[given[1]]]
    for (n in given[-1]) {
        r <- items[[n]]
        what <- NULL
        if (terra::nrow(r) != terra::nrow(ref) || terra::ncol(r) != terra::ncol(ref))
            what <- paste0(tav_grid_text(r), ", not ", terra::ncol(ref), " x ", terra::nrow(ref))
        else if (!isTRUE(all.equal(as.vector(terra::ext(r)), as.vector(terra::ext(ref)),
                                   tolerance = 0)))
            what <- "another extent"
        else if (!identical(terra::crs(r), terra::crs(ref)))
            what <- "another CRS"
        if (!is.null(what))
            tav_raster_error(paste0("the \"", n, "\" raster is not on the grid of the \"",
                                    given[1], "\" raster (", what, ")"), sys.call(-1))
    }
    items[given]
}

tav_map <- function(items, plant, soil, kind, start = 1, jobs = 1) {
    items <- tav_check_items(items)
    k <- tav_kind(kind)
    if (k == 0L) tav_value_error("kind is needed: 1 to 6")
    if (!is.numeric(start) || length(start) != 1L || is.na(start) || start != round(start) ||
        start < 1 || start > tav_periods_per_year[k])
        tav_value_error(paste0("start ", format(start), " is not a period of kind ", k,
                               " (1 to ", tav_periods_per_year[k], ")"))
    if (k == 2L && start != 1)
        tav_value_error("kind 2 (monthly averages) always starts in period 1")
    if (!is.numeric(jobs) || length(jobs) != 1L || is.na(jobs) || jobs < 1 || jobs != round(jobs))
        tav_value_error("jobs must be a whole number of 1 or more")
    plant <- if (inherits(plant, "tav_plant")) plant$path else tav_path(plant, "plant")
    soil <- if (inherits(soil, "tav_soil")) soil$path else tav_path(soil, "soil")

    ref <- items[[1]]
    e <- as.vector(terra::ext(ref))
    width <- terra::ncol(ref)
    height <- terra::nrow(ref)
    gt <- c(e[["xmin"]], terra::xres(ref), 0, e[["ymax"]], 0, -terra::yres(ref))
    index <- match(names(items), tav_items) - 1L
    sources <- vapply(items, tav_native_source, "", USE.NAMES = FALSE)
    setup <- tav_checked(.tav_map_setup(path.expand(plant), path.expand(soil), k,
                                        as.integer(start), index, sources, width, height, gt,
                                        terra::crs(ref), as.integer(min(jobs, 1024))))
    native <- setup$native

    out <- terra::rast(ref, nlyrs = setup$bands)
    labels <- trimws(setup$labels)
    layers <- c(paste("LGS, start", labels), paste("OVLR, start", labels),
                "best start (period of the year, 0 none)",
                "best OVLR (9 when no start gives a season)",
                "sowing window: number of starts at the best OVLR (0 none)",
                "sowing window: its starts as a mask (start j sets bit j-1)")
    if (setup$bands > 28) layers <- c(layers, paste("band", 29:setup$bands))
    names(out) <- layers
    # The class layers' labels are their categories' column, named as the layer.
    category <- function(value, label, layer) {
        df <- data.frame(value = value, label = label)
        names(df)[2] <- layers[layer]
        df
    }
    palette <- .tav_palette()
    starts <- tav_period_of_year(k, start, 1:12)
    terra::set.cats(out, layer = 25, value = category(c(0, starts),
                                                      c(palette$no_season_name, labels), 25))
    terra::coltab(out, layer = 25) <- data.frame(
        value = c(0, starts), col = c(palette$no_season, vapply(1:12, tav_column_colour, "")))
    # The best OVLR in the suite's class palette: each class in one colour, as a map of classes.
    terra::set.cats(out, layer = 26, value = category(0:9, paste(0:9, palette$class_of), 26))
    terra::coltab(out, layer = 26) <- data.frame(value = 0:9, col = palette$class_colour)
    # Blocks of about a quarter of a million cells (few calls, bounded memory), in whole rows of
    # 256 where the grid is wide enough, so that tiles of 256 are decoded once.
    # (The option tavsuite.block_cells, for the tests, makes blocks small on small grids.)
    rows <- getOption("tavsuite.block_cells", 262144L) %/% width
    if (rows >= 256) rows <- rows %/% 256 * 256
    rows <- as.integer(max(1L, min(height, rows)))
    for (r in items[!native]) terra::readStart(r)
    on.exit(for (r in items[!native]) terra::readStop(r), add = TRUE)
    terra::writeStart(out, filename = "")
    # The rasters R reads; the threads read the others at the start of each block.
    read_block <- function(row, n) {
        lapply(seq_along(items), function(j) {
            if (native[j]) return(NULL)
            v <- terra::readValues(items[[j]], row = row, nrows = n, mat = FALSE)
            if (is.double(v)) v else as.double(v)
        })
    }
    # While the threads predict one block, this thread reads the next and writes the one before.
    # The first and the last blocks are cut short: the threads wait less for the first, and this
    # thread for the last.
    edges <- c(seq(1L, height, by = rows), height + 1L)
    if (rows >= 64L) {
        quarter <- rows %/% 4L
        edges <- sort(unique(c(edges, 1L + quarter, max(1L, height + 1L - quarter))))
    }
    first <- edges[-length(edges)]
    count <- diff(edges)
    tav_checked(.tav_map_start(setup$ptr, read_block(first[1], count[1]), first[1] - 1L,
                               count[1]))
    for (i in seq_along(first)) {
        following <- if (i < length(first)) read_block(first[i + 1], count[i + 1])
        bands <- tav_checked(.tav_map_finish(setup$ptr))
        if (!is.null(following))
            tav_checked(.tav_map_start(setup$ptr, following, first[i + 1] - 1L, count[i + 1]))
        terra::writeValues(out, bands, first[i], count[i])
    }
    out <- terra::writeStop(out)

    text <- .tav_map_warnings(setup$ptr)
    if (is.character(text) && nzchar(text)) {
        lines <- sub("^tav map: warning: ", "", strsplit(text, "\n", fixed = TRUE)[[1]])
        for (l in lines)
            warning(structure(class = c("tav_map_warning", "warning", "condition"),
                              list(message = l, call = sys.call(-1))))
    }
    out
}
