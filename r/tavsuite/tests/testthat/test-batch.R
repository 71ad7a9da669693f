# Batches: the data frame of the command line's CSV, for every number of jobs.

# A data frame as the texts of its CSV fields ("" for NA), to compare with the CSV itself.
frame_as_text <- function(df) {
    df[] <- lapply(df, function(x) {
        x <- as.character(x)
        x[is.na(x)] <- ""
        x
    })
    attr(df, "errors") <- NULL
    df
}

cli_frame <- function(text) {
    utils::read.csv(text = text, colClasses = "character", na.strings = character(),
                    check.names = FALSE)
}

test_that("a batch is the seasons table of `tav batch`, carry-over and all, on any jobs", {
    plants <- file.path("PLANTS/GENERAL", c("MAIZE.PLT", "WHEAT.PLT", "OILPALM.PLT"))
    soils <- file.path("SOILS", c("DEEPLOAM.SOL", "NOHORIZ.SOL", "STONYSLP.SOL", "SAND.SOL"))
    climates <- file.path("CLIMATES/MONTHS/ACTUAL", c("DESMOINE.CML", "OXFORD.CML",
                                                      "KUALALUM.CML"))
    cli <- run_cli(c("batch", "--plants", paste(plants, collapse = ","),
                     "--soils", paste(soils, collapse = ","),
                     "--climates", paste(climates, collapse = ","), "--jobs", "1"))
    expect_equal(cli$status, 0)
    expected <- cli_frame(cli$out)
    for (jobs in c(1, 2, 5)) {
        old <- setwd(tav_example())
        b <- tav_batch(plants, soils, climates, jobs = jobs)
        setwd(old)
        expect_identical(frame_as_text(b), expected)
    }
    expect_true(is.factor(b$lgs_code) && is.factor(b$stop))
    expect_identical(levels(b$lgs_code), c("", "ran_out", "death"))
    expect_true(all(c("perennial", "no soil horizons") %in% as.character(b$stop)))
    expect_type(b$lgs, "double")
    expect_type(b$ovlr, "integer")
    # The rows of a run without seasons read as NA where the CSV is empty.
    expect_true(all(is.na(b$lgs[b$stop == "perennial"])))
})

test_that("the calendar table, and runs that fail with the command line's messages", {
    dir <- tempfile("batch")
    dir.create(dir)
    file.copy(sample_file("SOILS/DEEPLOAM.SOL"), dir)
    plants <- c(sample_file("PLANTS/GENERAL/MAIZE.PLT"), file.path(dir, "MISSING.PLT"))
    soils <- file.path(dir, "DEEPLOAM.SOL")
    climates <- sample_file("CLIMATES/TENDAYS/ACTUAL/NIAMEY.CTL")
    cli <- run_cli(c("batch", "--plants", paste(plants, collapse = ","), "--soils", soils,
                     "--climates", climates))
    expect_equal(cli$status, 1)
    expect_warning(b <- tav_batch(plants, soils, climates, jobs = 2), class = "tav_run_warning")
    expect_identical(frame_as_text(b), cli_frame(cli$out))
    expect_identical(attr(b, "errors"), sub("^tav: ", "", cli$err))
    expect_identical(as.character(b$stop[b$run == 2]), "error")

    cal <- run_cli(c("batch", "--plants", plants[1], "--soils", soils, "--climates", climates,
                     "--table", "calendar"))
    expected <- cli_frame(cal$out)
    expect_identical(frame_as_text(tav_batch(plants[1], soils, climates, table = "calendar")),
                     expected)
})

test_that("the runs table is that of `tav batch --table runs`, its best class ordered", {
    # Annual, perennial and no-horizon runs: rows with a sowing window and rows without one.
    plants <- file.path("PLANTS/GENERAL", c("MAIZE.PLT", "OILPALM.PLT"))
    soils <- file.path("SOILS", c("DEEPLOAM.SOL", "NOHORIZ.SOL"))
    climates <- file.path(c("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML",
                            "CLIMATES/TENDAYS/ACTUAL/NIAMEY.CTL"))
    cli <- run_cli(c("batch", "--plants", paste(plants, collapse = ","),
                     "--soils", paste(soils, collapse = ","),
                     "--climates", paste(climates, collapse = ","), "--table", "runs"))
    expect_equal(cli$status, 0)
    expected <- cli_frame(cli$out)
    old <- setwd(tav_example())
    on.exit(setwd(old))
    for (jobs in c(1, 3)) {
        b <- tav_batch(plants, soils, climates, jobs = jobs, table = "runs")
        expect_identical(frame_as_text(b), expected)
    }
    expect_identical(nrow(b), 8L)
    expect_true(is.ordered(b$best_class))
    expect_identical(levels(b$best_class), tavsuite:::tav_best_classes())
    expect_true(any(!is.na(b$best_class)) && any(is.na(b$best_class)))
    expect_type(b$best_ovlr, "integer")
})

test_that("bad batch arguments are refused before any run", {
    m <- sample_file("PLANTS/GENERAL/MAIZE.PLT")
    s <- sample_file("SOILS/DEEPLOAM.SOL")
    c <- sample_file("CLIMATES/MONTHS/ACTUAL/OXFORD.CML")
    expect_error(tav_batch(m, s, c, jobs = 0), class = "tav_value_error")
    expect_error(tav_batch(m, s, c, jobs = 1.5), class = "tav_value_error")
    expect_error(tav_batch(m, s, c, table = "nope"), "runs", class = "tav_value_error")
    expect_error(tav_batch(character(), s, c), class = "tav_value_error")
    expect_error(tav_batch(m, s, sample_file("SOILS/DEEPLOAM.SOL")), class = "tav_value_error")
    # Parsed files may stand for their paths.
    expect_identical(tav_batch(list(tav_read_plant(m)), s, c), tav_batch(m, s, c))
})
