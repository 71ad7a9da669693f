\name{tav_read_plant}
\alias{tav_read_plant}
\alias{tav_read_soil}
\alias{tav_read_climate}
\alias{print.tav_file}
\title{Read a plant, soil or climate file once, for many predictions}
\description{
Reads one of the suite's data files as the programs read it, and keeps it for as many runs as
use it: \code{\link{tav_predict}} and \code{\link{tav_batch}} take the objects in place of
paths.
}
\usage{
tav_read_plant(path)
tav_read_soil(path)
tav_read_climate(path)
}
\arguments{
\item{path}{the file's path (one character string).}
}
\value{
A list of class \code{"tav_file"} (and \code{"tav_plant"}, \code{"tav_soil"} or
\code{"tav_climate"}) with \code{path}, \code{name} (the file's name, as the results name it)
and what the file holds: a plant's \code{identification} lines; a soil's \code{site} and its
items (\code{item}, \code{value}); a climate's \code{site}, its twelve \code{periods} and
\code{values}, a 12 x 11 matrix of the climate items by period (columns \code{rain},
\code{evap}, \code{irrig}, \code{flood}, \code{daylength}, \code{solar}, \code{tmax},
\code{tmin}, \code{tlow}, \code{wind}, \code{wind_max}).
The parsed file lives in memory: an object saved and loaded again must be read again.
}
\section{Errors}{
A file that cannot be read or that the engine refuses signals a condition of class
\code{"tav_file_error"} (and \code{"tav_error"}) whose message is the command line's
\code{FILE:LINE: reason} (\code{FILE: reason} when no line applies); its fields \code{file},
\code{line} (0 when none) and \code{reason} hold the parts. A path that is not one character
string is a \code{"tav_value_error"}.
}
\examples{
maize <- tav_read_plant(tav_example("PLANTS/GENERAL/MAIZE.PLT"))
maize
loam <- tav_read_soil(tav_example("SOILS/DEEPLOAM.SOL"))
desmoines <- tav_read_climate(tav_example("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
desmoines$values[, c("rain", "tmax", "tmin")]

# A missing file is a classed condition with the command line's message.
tryCatch(tav_read_plant(tempfile(fileext = ".PLT")),
         tav_file_error = function(e) conditionMessage(e))
}
