\name{tav_map}
\alias{tav_map}
\title{Predict every cell of climate rasters, as the suite's map program does}
\description{
Predicts each cell of a grid of climate rasters from a fresh state, with the rounding of
\code{tav map} (whole items rounded halves to even as a climate file stores them, day lengths
as a climate file's text), and returns the map's layers. The result equals, cell for cell, the
GeoTIFF that \code{tav map} writes from the same values.
}
\usage{
tav_map(items, plant, soil, kind, start = 1, jobs = 1)
}
\arguments{
\item{items}{a named list of \code{terra} SpatRasters of 12 layers each (the twelve periods, in
order), one per climate item: \code{rain}, \code{evap}, \code{irrig}, \code{flood},
\code{daylength}, \code{solar}, \code{tmax}, \code{tmin}, \code{tlow}, \code{wind},
\code{wind_max}, in the units of a climate file. \code{irrig} and \code{flood} may be left out
(0); without \code{daylength}, each cell's day lengths are computed from the latitude of its
centre (the rasters' coordinates transformed to geographic ones from their CRS), rounded to the
whole degree. All rasters must share one grid. \code{NA} is nodata.}
\item{plant, soil}{paths (or files read by \code{\link{tav_read_plant}} and
\code{\link{tav_read_soil}}); one soil serves every cell.}
\item{kind}{the climate kind, 1 to 6 (or an extension such as \code{"CMV"}).}
\item{start}{the period of the year of the first layer (1 to 12, 36 or 52 by kind; kind 2
always 1).}
\item{jobs}{threads that predict the cells.}
}
\value{
A SpatRaster on the grid of the first item (in the order above) with 28 layers, named as
\code{tav map} describes its bands: \code{"LGS, start Jan"} ... (the LGS of the season from each
starting period; 88 ran out of periods, 99 death), \code{"OVLR, start Jan"} ..., the best
starting period (as the period of the year, 0 when no start gives a season), the best OVLR
(9 when there is none), and the sowing window (the starts whose season reaches the best OVLR) as
its number of starts and as a 12-bit mask (start j sets bit j-1). Layers 25 and 26 are class
layers: their categories (\code{levels}) label
the periods and the rating classes, and their colour tables (\code{coltab}) are the colours of
the map's quick-look pictures. A cell with any input \code{NA}, or one that a climate file
cannot hold, is \code{NA}; cells left out for a reason a user should know (beyond 60 degrees of
latitude without day lengths, values out of range, a soil that stops the run) give one warning
of class \code{"tav_map_warning"} per cause.
}
\section{Errors}{
Rasters that are not 12 layers, not on one grid, an unknown or missing item: a condition of class
\code{"tav_raster_error"} (also \code{"tav_value_error"}). A bad plant or soil file, a
perennial plant, or a grid without a CRS when the day lengths are needed: a
\code{"tav_file_error"}. The map can be interrupted; nothing is returned then.
}
\examples{
library(terra)
g <- tav_example("GRIDS/SYNTHETIC")
items <- lapply(c(rain = "rain", evap = "evap", solar = "solar", tmax = "tmax",
                  tmin = "tmin", tlow = "tlow", wind = "wind", wind_max = "wind_max"),
                function(n) rast(file.path(g, paste0(n, ".tif"))))
items$solar <- items$solar * 0.1  # the sample holds tenths of MJ/m2/day
m <- tav_map(items, tav_example("PLANTS/GENERAL/MAIZE.PLT"),
             tav_example("SOILS/DEEPLOAM.SOL"), kind = 2, jobs = 2)
names(m)[25:26]
plot(m[[26]])
}
