# A long batch or map ends on an interrupt (SIGINT, as Ctrl-C sends it) as an R interrupt, and
# the session goes on.

interrupted_in_child <- function(call, setup = "") {
    skip_on_os("windows")
    dir <- tempfile("intr")
    dir.create(dir)
    script <- file.path(dir, "run.R")
    writeLines(c(
        sprintf(".libPaths(c(%s, .libPaths()))", deparse(.libPaths()[1])),
        "library(tavsuite)",
        "s <- tav_example()",
        setup,
        sprintf("writeLines('started', %s)", deparse(file.path(dir, "started"))),
        sprintf("r <- tryCatch({%s; 'finished'}, interrupt = function(e) 'interrupted')", call),
        "p <- tav_predict(file.path(s, 'PLANTS/GENERAL/MAIZE.PLT'),",
        "                 file.path(s, 'SOILS/DEEPLOAM.SOL'),",
        "                 file.path(s, 'CLIMATES/MONTHS/ACTUAL/OXFORD.CML'))",
        sprintf("writeLines(c(r, p$plant), %s)", deparse(file.path(dir, "result")))),
        script)
    rscript <- file.path(R.home("bin"), "Rscript")
    pidfile <- file.path(dir, "pid")
    system2("sh", c("-c", shQuote(sprintf("%s %s >/dev/null 2>&1 & echo $! > %s", rscript,
                                          script, pidfile))), wait = TRUE)
    pid <- as.integer(readLines(pidfile))
    on.exit(tools::pskill(pid, tools::SIGKILL), add = TRUE)
    # Waits for the work to start (not a measure of speed: only how long to wait at most).
    for (i in 1:600) if (file.exists(file.path(dir, "started"))) break else Sys.sleep(0.1)
    Sys.sleep(1)
    tools::pskill(pid, tools::SIGINT)
    for (i in 1:600) if (file.exists(file.path(dir, "result"))) break else Sys.sleep(0.1)
    readLines(file.path(dir, "result"))
}

test_that("an interrupt ends a long batch and a long map, and the session goes on", {
    batch <- paste("tav_batch(rep(file.path(s, 'PLANTS/GENERAL/MAIZE.PLT'), 200000),",
                   "file.path(s, 'SOILS/DEEPLOAM.SOL'),",
                   "Sys.glob(file.path(s, 'CLIMATES/*/*/*.C*')), jobs = 2)")
    expect_identical(interrupted_in_child(batch), c("interrupted", "MAIZE.PLT"))
    grid <- paste("g <- terra::rast(nrows = 2000, ncols = 2000, nlyrs = 12, vals = 10);",
                  "items <- lapply(c(rain = 1, evap = 1, solar = 1, tmax = 1, tmin = 1,",
                  "tlow = 1, wind = 1, wind_max = 1, daylength = 1), function(x) g)")
    map <- paste("tav_map(items, file.path(s, 'PLANTS/GENERAL/MAIZE.PLT'),",
                 "file.path(s, 'SOILS/DEEPLOAM.SOL'), kind = 2, jobs = 1)")
    expect_identical(interrupted_in_child(map, grid), c("interrupted", "MAIZE.PLT"))
})
