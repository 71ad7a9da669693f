\name{tavsuite-package}
\alias{tavsuite-package}
\alias{tavsuite}
\docType{package}
\title{Plant performance predictions of the TAV suite}
\description{
The engine of the suite's programs, for R: \code{\link{tav_read_plant}},
\code{\link{tav_read_soil}} and \code{\link{tav_read_climate}} read files once;
\code{\link{tav_predict}} makes one prediction (the members of \code{tav predict}'s JSON);
\code{\link{tav_batch}} makes batches (the data frame of \code{tav batch}'s CSV); and
\code{\link{tav_map}} predicts terra rasters cell for cell as \code{tav map} does. Errors are
conditions of class \code{"tav_error"} with the command line's \code{FILE:LINE: reason}.
See \code{vignette("tavsuite")}.
}
