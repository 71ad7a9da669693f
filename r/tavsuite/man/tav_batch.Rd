\name{tav_batch}
\alias{tav_batch}
\title{A batch of predictions as a data frame of the command line's CSV}
\description{
Makes every combination of the plants, soils and climates (plants outermost, climates
innermost, as \code{tav batch} orders them) on \code{jobs} threads, and returns the table
\code{tav batch --format csv} writes. The runs keep the suite's carry-over (a soil file's
missing items keep the values of the soil before it), so the numbers are those of the command
line's batch in the same order, for every number of jobs. Each distinct file is read once.
}
\usage{
tav_batch(plants, soils, climates, jobs = 1, table = "seasons")
}
\arguments{
\item{plants, soils, climates}{character vectors of paths, or lists of files read by
\code{\link{tav_read_plant}} and its siblings (their paths are used). Each climate's kind comes
from its extension.}
\item{jobs}{threads that make the runs (a whole number of 1 or more).}
\item{table}{\code{"seasons"}: one row per run and starting period; \code{"calendar"}: one row
per run, factor row and period of the LR calendar; \code{"runs"}: one row per run with its
sowing window (\code{best_class} an ordered factor).}
}
\value{
A data frame with the CSV's columns in its order: numbers as integer or double columns (\code{NA}
where the CSV field is empty), texts as character columns, and \code{lgs_code} (levels
\code{""}, \code{"ran_out"}, \code{"death"}) and \code{stop} (levels \code{""},
\code{"perennial"}, \code{"no soil horizons"}, \code{"texture too hard"}, \code{"error"}) as
factors, so that \code{stop == ""} picks the runs that went through. A run that could not be
made has a row with stop \code{"error"}; the messages are in \code{attr(, "errors")} and in a
warning of class \code{"tav_run_warning"}.
}
\details{
The batch can be interrupted (Ctrl-C, or the Stop button): the threads end at the next runs
they hand over and no data frame is returned.
}
\examples{
s <- tav_example()
seasons <- tav_batch(file.path(s, "PLANTS/GENERAL", c("MAIZE.PLT", "WHEAT.PLT")),
                     file.path(s, "SOILS", c("DEEPLOAM.SOL", "SAND.SOL")),
                     Sys.glob(file.path(s, "CLIMATES/MONTHS/AVERAGE/*.CMV")), jobs = 2)
ok <- subset(seasons, stop == "" & lgs_code == "")
aggregate(ovlr ~ plant + soil + climate, data = ok, FUN = min)
}
