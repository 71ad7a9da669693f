# One prediction: the same run as `tav predict --format json`, and its JSON as R values.

# A value as plain vectors, to compare the package's result with jsonlite's reading of the JSON:
# factors as texts, numbers as doubles, null (NULL, or a member NA) as NA, lists member by member.
json_norm <- function(x) {
    if (is.null(x)) return(NA)
    if (!length(x)) return(list())
    if (is.data.frame(x)) return(lapply(as.list(x), json_norm))
    if (is.list(x)) return(lapply(x, json_norm))
    if (is.factor(x)) x <- as.character(x)
    if (all(is.na(x))) return(rep(NA, length(x)))
    if (is.numeric(x)) return(as.numeric(x))
    x
}

runs <- data.frame(
    plant = c("GENERAL/MAIZE.PLT", "GENERAL/WHEAT.PLT", "GENERAL/OILPALM.PLT", "GENERAL/MAIZE.PLT",
              "GENERAL/SORGHUM.PLT", "GENERAL/POTATO.PLT", "GENERAL/SOYBEAN.PLT",
              "GENERAL/LETTUCE.PLT"),
    soil = c("DEEPLOAM.SOL", "HEAVYCLY.SOL", "FERRAL.SOL", "NOHORIZ.SOL", "SAND.SOL",
             "STONYSLP.SOL", "HARDPAN.SOL", "DEEPLOAM.SOL"),
    climate = c("MONTHS/ACTUAL/DESMOINE.CML", "MONTHS/AVERAGE/OXFORD.CMV",
                "TENDAYS/ACTUAL/KUALALUM.CTL", "TENDAYS/AVERAGE/NIAMEY.CTV",
                "WEEKS/ACTUAL/NIAMEY.CWL", "WEEKS/AVERAGE/OXFORD.CWV",
                "MONTHS/ACTUAL/OXFORD.CML", "MONTHS/AVERAGE/DESMOINE.CMV"),
    stringsAsFactors = FALSE)

test_that("every run gives the command line's JSON, member for member", {
    for (i in seq_len(nrow(runs))) {
        cli <- run_cli(c("predict", "--plant", file.path("PLANTS", runs$plant[i]),
                         "--soil", file.path("SOILS", runs$soil[i]),
                         "--climate", file.path("CLIMATES", runs$climate[i]),
                         "--format", "json"))
        expect_equal(cli$status, 0)
        r <- tav_predict(sample_file("PLANTS", runs$plant[i]), sample_file("SOILS", runs$soil[i]),
                         sample_file("CLIMATES", runs$climate[i]))
        j <- jsonlite::fromJSON(cli$out, simplifyVector = TRUE)
        expect_identical(setdiff(names(r), c("lgs_code", "ovlr_class")), names(j))
        for (m in names(j))
            expect_equal(json_norm(r[[m]]), json_norm(j[[m]]), info = paste(runs$plant[i], m),
                         ignore_attr = TRUE)
        # The JSON text itself is the command line's, byte for byte.
        p <- tav_read_plant(sample_file("PLANTS", runs$plant[i]))
        s <- tav_read_soil(sample_file("SOILS", runs$soil[i]))
        cl <- tav_read_climate(sample_file("CLIMATES", runs$climate[i]))
        old <- setwd(tav_example())
        json <- tavsuite:::.tav_predict(p$ptr, s$ptr, cl$ptr, file.path("PLANTS", runs$plant[i]),
                                        file.path("SOILS", runs$soil[i]),
                                        file.path("CLIMATES", runs$climate[i]), 0L)
        setwd(old)
        expect_identical(sub("\n$", "", json), cli$out)
    }
})

test_that("the members have R's types: doubles, integers, NA for nulls, factors for codes", {
    r <- tav_predict(sample_file("PLANTS/GENERAL/MAIZE.PLT"), sample_file("SOILS/DEEPLOAM.SOL"),
                     sample_file("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
    expect_type(r$lgs, "double")
    expect_type(r$ovlr, "integer")
    expect_type(r$glr, "integer")
    expect_type(r$tu, "integer")
    expect_type(r$water$store, "integer")
    expect_type(r$water$aetcf, "double")
    expect_type(r$climate_inputs$daylength, "double")
    expect_type(r$climate_inputs$rain, "integer")
    expect_type(r$plant_data$nld, "double")
    expect_equal(length(r$lgs), 12)
    expect_equal(r$periods[1], "Mar")
    expect_true(is.na(r$stop))
    expect_identical(levels(r$stop), c("no soil horizons", "texture too hard", "error"))
    expect_identical(as.character(r$lgs_code[r$lgs == 99]), rep("death", sum(r$lgs == 99)))
    expect_identical(as.character(r$lgs_code[r$lgs < 88]), rep("", sum(r$lgs < 88)))
    expect_true(is.ordered(r$ovlr_class))
    expect_identical(as.character(tavsuite:::tav_class_of(c(0, 2, 3, 5, 8, 9, 88, NA))),
                     c("high", "high", "moderate", "low", "nil", "rapid death", NA, NA))
    expect_identical(as.character(r$ovlr_class[r$ovlr <= 2]), rep("high", sum(r$ovlr <= 2)))
    # A run the soil stops early: its seasons are NA, its stop a factor level.
    s <- tav_predict(sample_file("PLANTS/GENERAL/MAIZE.PLT"), sample_file("SOILS/NOHORIZ.SOL"),
                     sample_file("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
    expect_identical(as.character(s$stop), "no soil horizons")
    expect_identical(as.character(s$stop_stage), "soil")
    expect_true(is.na(s$lgs) && is.double(s$lgs))
    expect_true(is.na(s$ovlr) && is.integer(s$ovlr))
    expect_true(is.na(s$soil_glr))
    expect_true(all(is.na(s$lgs_code)) && all(is.na(s$ovlr_class)))
    # A perennial has no seasons.
    o <- tav_predict(sample_file("PLANTS/GENERAL/OILPALM.PLT"), sample_file("SOILS/DEEPLOAM.SOL"),
                     sample_file("CLIMATES/MONTHS/ACTUAL/KUALALUM.CML"))
    expect_true(o$perennial)
    expect_true(is.na(o$lgs))
})

test_that("files read once serve many runs, each from a fresh state", {
    p <- tav_read_plant(sample_file("PLANTS/GENERAL/WHEAT.PLT"))
    s <- tav_read_soil(sample_file("SOILS/DEEPLOAM.SOL"))
    cl <- tav_read_climate(sample_file("CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"))
    first <- tav_predict(p, s, cl)
    other <- tav_predict(tav_read_plant(sample_file("PLANTS/GENERAL/MAIZE.PLT")),
                         tav_read_soil(sample_file("SOILS/SAND.SOL")), cl)
    expect_identical(tav_predict(p, s, cl), first)
    expect_identical(tav_predict(p$path, s$path, cl$path), first)
    expect_false(identical(other$lgs, first$lgs))
    expect_equal(cl$values["Jan", "tmax"], 8)
    expect_equal(dim(cl$values), c(12, 11))
    expect_match(s$site, "[[:alnum:]]")
})

test_that("the kind can be given as a number or an extension, and a bad one is refused", {
    f <- sample_file("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    args <- list(sample_file("PLANTS/GENERAL/MAIZE.PLT"), sample_file("SOILS/DEEPLOAM.SOL"), f)
    a <- do.call(tav_predict, c(args, kind = 1))
    expect_identical(do.call(tav_predict, c(args, kind = ".cml")), a)
    expect_identical(do.call(tav_predict, c(args, kind = "CML")), a)
    # A monthly file is never run as another kind: the run stops, naming both kinds.
    expect_error(do.call(tav_predict, c(args, kind = 3)),
                 "names kind 1 \\(monthly actual, .CML\\), not the kind 3", class = "tav_error")
    for (bad in list(0, 7, "CMX", NA, c(1, 2)))
        expect_error(do.call(tav_predict, c(args, kind = list(bad))), class = "tav_value_error")
})

test_that("the sowing window and the factors: `best` NA where the JSON has null, its class ordered", {
    seen_window <- FALSE
    for (i in seq_len(nrow(runs))) {
        cli <- run_cli(c("predict", "--plant", file.path("PLANTS", runs$plant[i]),
                         "--soil", file.path("SOILS", runs$soil[i]),
                         "--climate", file.path("CLIMATES", runs$climate[i]),
                         "--format", "json"))
        j <- jsonlite::fromJSON(cli$out, simplifyVector = FALSE)
        r <- tav_predict(sample_file("PLANTS", runs$plant[i]), sample_file("SOILS", runs$soil[i]),
                         sample_file("CLIMATES", runs$climate[i]))
        info <- paste(runs$plant[i], runs$soil[i])
        expect_true("factors" %in% names(r), info = info)
        expect_false(is.null(r$factors), info = info)
        if (is.null(j$best)) {
            expect_identical(r$best, NA, info = info)
        } else {
            seen_window <- TRUE
            expect_true(is.ordered(r$best$class), info = info)
            expect_identical(levels(r$best$class), tavsuite:::tav_best_classes(), info = info)
            expect_identical(as.character(r$best$class), j$best$class, info = info)
            if (!is.null(j$best$window_starts))
                expect_identical(r$best$window_starts,
                                 as.integer(unlist(j$best$window_starts)), info = info)
        }
    }
    expect_true(seen_window)
})
