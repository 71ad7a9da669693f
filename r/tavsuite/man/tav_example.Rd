\name{tav_example}
\alias{tav_example}
\title{The package's copy of the suite's sample files}
\description{
The path of the sample working directory installed with the package (plant, soil and climate
files, and a small synthetic grid of climate rasters), or of a file in it.
}
\usage{
tav_example(path = NULL)
}
\arguments{
\item{path}{a path within the sample directory, or \code{NULL} for the directory itself.}
}
\value{A path.}
\examples{
list.files(tav_example("PLANTS/GENERAL"))
tav_example("SOILS/DEEPLOAM.SOL")
}
