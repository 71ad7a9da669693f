# One prediction and batches: the command line's JSON and CSV as R values.

tav_kind <- function(kind) {
    if (is.null(kind)) return(0L)
    kinds <- c("CML", "CMV", "CTL", "CTV", "CWL", "CWV")
    if (is.numeric(kind) && length(kind) == 1L && !is.na(kind) && kind %in% 1:6)
        return(as.integer(kind))
    if (is.character(kind) && length(kind) == 1L && !is.na(kind)) {
        k <- match(toupper(sub("^[.]", "", kind)), kinds)
        if (!is.na(k)) return(k)
    }
    tav_value_error(paste0("kind must be 1 to 6 or one of ", paste(kinds, collapse = " "),
                           ", not ", format(kind)), sys.call(-1))
}

# Members of the JSON that hold numbers kept in single precision (the rest are whole numbers).
tav_real_members <- c("lgs", "dlfactor_pc", "dlfactor_man", "optimum_per_period", "texture")
tav_real_objects <- list(plant_data = NULL, soil_values = NULL, depths = NULL,
                         climate_inputs = c("daylength", "solar"), water = c("aetcf", "max_store"))

tav_stops <- c("no soil horizons", "texture too hard", "error")
# The rating classes of the suite's palette, best first (high, moderate, low, nil, rapid death).
tav_classes <- function() .tav_palette()$classes

# The classes a run's best season can have: the rating classes, then "no season" (every start
# ran out or died) and the perennial's "perennial: no seasons to rate", in that order.
tav_best_classes <- function() {
    p <- .tav_palette()
    c(p$classes, p$no_season_name, p$perennial_name)
}

# The rating class of an OVLR (0-2 high, 3-4 moderate, 5-6 low, 7-8 nil, 9 rapid death); NA for
# the 88 of a season that ran out of periods (no rating).
tav_class_of <- function(ovlr) {
    palette <- .tav_palette()
    i <- ifelse(is.na(ovlr) | ovlr < 0 | ovlr > 9, NA_integer_, ovlr + 1L)
    factor(palette$class_of[i], levels = palette$classes, ordered = TRUE)
}

tav_null_na <- function(x, real) {
    if (is.null(x)) return(if (real) NA_real_ else NA_integer_)
    x
}

tav_numbers <- function(x, real) {
    if (is.null(x)) return(if (real) NA_real_ else NA_integer_)
    if (is.list(x)) x <- unlist(lapply(x, tav_null_na, real = real))
    if (real) as.double(x) else as.integer(x)
}

# The JSON object of one run as an R list: every member under its name, nulls as NA, numbers
# as double or integer vectors by what they hold, `stop` and `stop_stage` as factors, and
# `lgs_code` and `ovlr_class` added beside `lgs` and `ovlr`.
tav_result <- function(json) {
    j <- jsonlite::fromJSON(json, simplifyVector = FALSE)
    out <- lapply(names(j), function(m) {
        v <- j[[m]]
        if (m %in% c("schema", "run", "climate_kind", "soil_glr")) return(tav_numbers(v, FALSE))
        if (m %in% c("plant", "soil", "climate", "message", "soil_site", "climate_site",
                     "period_heading"))
            return(if (is.null(v)) NA_character_ else v)
        if (m == "perennial") return(isTRUE(v))
        if (m %in% c("periods", "warnings"))
            return(if (is.null(v)) NA_character_ else as.character(unlist(v)))
        if (m == "dummy_factors") return(as.integer(unlist(v)))
        if (m == "stop") return(factor(if (is.null(v)) NA else v, levels = tav_stops))
        if (m == "stop_stage")
            return(factor(if (is.null(v)) NA else v, levels = c("soil", "quality")))
        if (m %in% tav_real_members) return(tav_numbers(v, TRUE))
        if (m %in% c("glr", "tu", "du", "ovlr")) return(tav_numbers(v, FALSE))
        if (m %in% names(tav_real_objects) || m %in% c("soil_lr", "lr")) {
            if (is.null(v)) return(NA)
            real <- m %in% names(tav_real_objects)
            reals <- tav_real_objects[[m]]
            return(lapply(stats::setNames(names(v), names(v)), function(k) {
                tav_numbers(v[[k]], real && (is.null(reals) || k %in% reals))
            }))
        }
        if (m == "best") return(tav_best(v))
        tav_value(v)
    })
    names(out) <- names(j)
    if (!is.null(out$lgs)) {
        code <- ifelse(is.na(out$lgs), NA, ifelse(out$lgs == 88, "ran_out",
                                                  ifelse(out$lgs == 99, "death", "")))
        out$lgs_code <- factor(code, levels = c("", "ran_out", "death"))
    }
    if (!is.null(out$ovlr)) out$ovlr_class <- tav_class_of(out$ovlr)
    out
}

# A JSON value as R holds it: null NA, an array of numbers or texts a vector (whole numbers
# integer), an array of objects a data frame, an object a named list of such values.
tav_value <- function(v) {
    if (is.null(v)) return(NA)
    if (!is.list(v)) return(v)
    if (!length(names(v))) {
        if (length(v) && all(vapply(v, function(e) is.list(e) && length(names(e)) > 0, TRUE)))
            return(jsonlite::fromJSON(jsonlite::toJSON(v, auto_unbox = TRUE, null = "null",
                                                       digits = NA)))
        x <- unlist(lapply(v, function(e) if (is.null(e)) NA else e))
        if (is.null(x)) return(integer())
        return(if (is.numeric(x) && all(x == round(x), na.rm = TRUE)) as.integer(x) else x)
    }
    lapply(v, tav_value)
}

# The sowing window: its members as R values, the class as an ordered factor.
tav_best <- function(v) {
    if (is.null(v)) return(NA)
    b <- tav_value(v)
    if (!is.null(b$class)) b$class <- factor(b$class, levels = tav_best_classes(), ordered = TRUE)
    if (!is.null(b$window_starts)) b$window_starts <- as.integer(b$window_starts)
    if (!is.null(b$window_labels)) b$window_labels <- as.character(b$window_labels)
    b
}

tav_predict <- function(plant, soil, climate, kind = NULL) {
    k <- tav_kind(kind)
    plant <- tav_as_file(plant, "tav_plant", tav_read_plant, "plant")
    soil <- tav_as_file(soil, "tav_soil", tav_read_soil, "soil")
    climate <- tav_as_file(climate, "tav_climate", tav_read_climate, "climate")
    json <- tav_checked(.tav_predict(plant$ptr, soil$ptr, climate$ptr, plant$path, soil$path,
                                     climate$path, k))
    tav_result(json)
}

tav_paths <- function(x, what) {
    if (inherits(x, "tav_file")) x <- list(x)
    if (is.list(x)) {
        ok <- vapply(x, function(e) inherits(e, "tav_file") ||
                         (is.character(e) && length(e) == 1L), TRUE)
        if (!all(ok)) tav_value_error(paste0(what, " must be paths or files read by tavsuite"),
                                      sys.call(-1))
        x <- vapply(x, function(e) if (is.character(e)) e else e$path, "")
    }
    if (!is.character(x) || !length(x) || anyNA(x))
        tav_value_error(paste0(what, " must name at least one file"), sys.call(-1))
    path.expand(x)
}

# Column types of the command line's CSV tables; a column not named here is read as R reads it.
tav_csv_types <- c(run = "integer", plant = "character", soil = "character",
                   climate = "character", climate_kind = "integer", start = "integer",
                   start_label = "character", lgs = "numeric", lgs_code = "character",
                   ovlr = "integer", soil_glr = "integer", stop = "character",
                   factor = "integer", factor_name = "character", period = "integer",
                   period_label = "character", lr = "integer", period_of_year = "integer",
                   factor_key = "character", best_ovlr = "integer", best_class = "character",
                   window_starts = "character", window_labels = "character",
                   window_size = "integer")

tav_frame <- function(csv) {
    header <- strsplit(sub("\r?\n.*", "", csv), ",", fixed = TRUE)[[1]]
    types <- tav_csv_types[header]
    types[is.na(types)] <- NA_character_
    names(types) <- header
    df <- utils::read.csv(text = csv, colClasses = types, na.strings = "",
                          stringsAsFactors = FALSE, check.names = FALSE)
    if ("lgs_code" %in% names(df)) {
        df$lgs_code[is.na(df$lgs_code)] <- ""
        df$lgs_code <- factor(df$lgs_code, levels = c("", "ran_out", "death"))
    }
    if ("stop" %in% names(df)) {
        df$stop[is.na(df$stop)] <- ""
        df$stop <- factor(df$stop, levels = c("", "perennial", tav_stops))
    }
    for (col in intersect(c("best_class", "class"), names(df)))
        df[[col]] <- factor(df[[col]], levels = tav_best_classes(), ordered = TRUE)
    df
}

tav_batch <- function(plants, soils, climates, jobs = 1, table = "seasons") {
    plants <- tav_paths(plants, "plants")
    soils <- tav_paths(soils, "soils")
    climates <- tav_paths(climates, "climates")
    if (!is.numeric(jobs) || length(jobs) != 1L || is.na(jobs) || jobs < 1 || jobs != round(jobs))
        tav_value_error("jobs must be a whole number of 1 or more")
    if (!is.character(table) || length(table) != 1L || is.na(table))
        tav_value_error("table must be one name")
    res <- tav_checked(.tav_batch(plants, soils, climates, 0L, as.integer(min(jobs, 1024)),
                                  table))
    df <- tav_frame(res$csv)
    if (length(res$errors)) {
        attr(df, "errors") <- res$errors
        warning(structure(class = c("tav_run_warning", "warning", "condition"),
                          list(message = paste0(length(res$errors), " run(s) could not be made: ",
                                                paste(res$errors, collapse = "; ")),
                               call = sys.call(), errors = res$errors)))
    }
    df
}
