library(testthat)
library(tavsuite)

test_check("tavsuite")
