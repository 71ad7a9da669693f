\name{tav_predict}
\alias{tav_predict}
\title{One prediction: the members of the command line's JSON as R values}
\description{
Predicts the performance of a plant on a soil under a climate, from a fresh state (as
\code{tav predict} does), and returns every member of the JSON that
\code{tav predict --format json} writes for the same files.
}
\usage{
tav_predict(plant, soil, climate, kind = NULL)
}
\arguments{
\item{plant, soil, climate}{paths, or files read by \code{\link{tav_read_plant}},
\code{\link{tav_read_soil}} and \code{\link{tav_read_climate}}.}
\item{kind}{the climate kind: 1 to 6 (monthly actual, monthly average, ten-day actual, ten-day
average, weekly actual, weekly average) or an extension (\code{"CML"}, \code{".cmv"}, ...).
\code{NULL}: the climate file's extension gives it.}
}
\value{
A list with the JSON's members under their names (see the suite's docs/results-formats.md):
whole numbers as integer vectors (\code{ovlr}, \code{glr}, \code{tu}, \code{du}, the water
balance in mm, the LRs), single-precision values as double vectors (\code{lgs}, the day-length
factors, \code{aetcf}, ...), objects as named lists, and \code{NA} where the JSON has
\code{null} (a run the soil stopped has \code{lgs} \code{NA}). \code{stop} and
\code{stop_stage} are factors (\code{NA} for a run that went through). \code{best}, the sowing
window, is a named list (its \code{class} an ordered factor, \code{window_starts} integer) or
\code{NA} where the JSON's \code{best} is \code{null}; \code{factors} keeps the JSON's factor
entries (an array of objects as a data frame). Two members are added:
\code{lgs_code}, a factor of each season's code (\code{""}, \code{"ran_out"} for an LGS of 88,
\code{"death"} for 99), and \code{ovlr_class}, an ordered factor of each season's rating class
(\code{high} 0-2, \code{moderate} 3-4, \code{low} 5-6, \code{nil} 7-8, \code{rapid death} 9;
\code{NA} for a season that ran out of periods).
}
\section{Errors}{
A file that cannot be read or used signals a \code{"tav_file_error"} whose message is the
command line's \code{FILE:LINE: reason}; a bad argument a \code{"tav_value_error"}.
}
\seealso{\code{\link{tav_batch}} for many runs.}
\examples{
r <- tav_predict(tav_example("PLANTS/GENERAL/MAIZE.PLT"),
                 tav_example("SOILS/DEEPLOAM.SOL"),
                 tav_example("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
data.frame(start = r$periods, lgs = r$lgs, code = r$lgs_code, ovlr = r$ovlr,
           class = r$ovlr_class)
r$water$store
}
