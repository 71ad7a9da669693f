# Bad files: R conditions of the package's classes whose message is the command line's line.

bad_files <- function() {
    dir <- tempfile("bad")
    dir.create(dir)
    maize <- readLines(sample_file("PLANTS/GENERAL/MAIZE.PLT"))
    # Cut one line after a "Reln" line: the file ends inside a relationship block.
    reln <- grep("^Reln", maize)
    writeLines(maize[1:(reln[length(reln) %/% 2] + 1)], file.path(dir, "CUT.PLT"))
    writeLines(c("no marker line here", "nor here"), file.path(dir, "NOSTARS.PLT"))
    writeLines(c("a climate file", "without its marker"), file.path(dir, "NOSTARS.CML"))
    writeLines(character(), file.path(dir, "EMPTY.SOL"))
    dir
}

test_that("a bad file is a tav_file_error whose message is the command line's", {
    dir <- bad_files()
    maize <- sample_file("PLANTS/GENERAL/MAIZE.PLT")
    loam <- sample_file("SOILS/DEEPLOAM.SOL")
    oxford <- sample_file("CLIMATES/MONTHS/ACTUAL/OXFORD.CML")
    cases <- list(
        list(plant = file.path(dir, "CUT.PLT"), soil = loam, climate = oxford),
        list(plant = file.path(dir, "NOSTARS.PLT"), soil = loam, climate = oxford),
        list(plant = file.path(dir, "MISSING.PLT"), soil = loam, climate = oxford),
        list(plant = maize, soil = file.path(dir, "EMPTY.SOL"), climate = oxford),
        list(plant = maize, soil = loam, climate = file.path(dir, "NOSTARS.CML")))
    for (k in cases) {
        cli <- run_cli(c("predict", "--plant", k$plant, "--soil", k$soil, "--climate", k$climate,
                         "--format", "json"))
        expect_equal(cli$status, 1)
        expected <- sub("^tav: ", "", cli$err[1])
        e <- tryCatch(tav_predict(k$plant, k$soil, k$climate), error = identity)
        expect_s3_class(e, "tav_file_error")
        expect_s3_class(e, "tav_error")
        expect_identical(conditionMessage(e), expected)
        expect_identical(paste0(e$file, if (e$line > 0) paste0(":", e$line), ": ", e$reason),
                         expected)
    }
})

test_that("reading a bad file signals at once, never crashes", {
    dir <- bad_files()
    e <- tryCatch(tav_read_plant(file.path(dir, "CUT.PLT")), error = identity)
    expect_s3_class(e, "tav_file_error")
    expect_match(conditionMessage(e), "CUT.PLT:[0-9]+: ")
    expect_error(tav_read_climate(file.path(dir, "NOSTARS.CML")), class = "tav_file_error")
    expect_error(tav_read_soil(file.path(dir, "MISSING.SOL")), "MISSING.SOL: ",
                 class = "tav_file_error")
    for (bad in list(NULL, NA_character_, c("a", "b"), 3, ""))
        expect_error(tav_read_plant(bad), class = "tav_value_error")
    expect_error(tav_predict(list(1), sample_file("SOILS/DEEPLOAM.SOL"),
                             sample_file("CLIMATES/MONTHS/ACTUAL/OXFORD.CML")),
                 class = "tav_value_error")
})

test_that("an object whose pointer did not survive a save is refused plainly", {
    p <- tav_read_plant(sample_file("PLANTS/GENERAL/MAIZE.PLT"))
    f <- tempfile(fileext = ".rds")
    saveRDS(p, f)
    q <- readRDS(f)
    expect_error(tav_predict(q, sample_file("SOILS/DEEPLOAM.SOL"),
                             sample_file("CLIMATES/MONTHS/ACTUAL/OXFORD.CML")),
                 "read the file again", class = "tav_value_error")
})

test_that("a file that reads but fails the run is a tav_file_error naming it", {
    dir <- tempfile("nld")
    dir.create(dir)
    # A plant file cut just before relationship 4's parameters reads, but has no NLD to run with.
    maize <- readLines(sample_file("PLANTS/GENERAL/MAIZE.PLT"))
    reln <- grep("^Reln", maize)
    writeLines(maize[1:(reln[4] - 1)], file.path(dir, "NONLD.PLT"))
    plant <- file.path(dir, "NONLD.PLT")
    soil <- sample_file("SOILS/DEEPLOAM.SOL")
    climate <- sample_file("CLIMATES/MONTHS/ACTUAL/OXFORD.CML")
    cli <- run_cli(c("predict", "--plant", plant, "--soil", soil, "--climate", climate,
                     "--format", "json"))
    expect_equal(cli$status, 1)
    p <- tav_read_plant(plant)
    e <- tryCatch(tav_predict(p, soil, climate), error = identity)
    expect_s3_class(e, "tav_file_error")
    expect_identical(conditionMessage(e), sub("^tav: ", "", cli$err[1]))
    expect_identical(e$file, plant)
})
