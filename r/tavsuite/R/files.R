# Files read once, and the conditions every function of the package signals.

# Signals the failure the C++ side returned (a list with `error`, the condition's class).
tav_fail <- function(f, call = sys.call(-1)) {
    classes <- unique(c(f$error, "tav_error", "error", "condition"))
    cond <- structure(class = classes,
                      list(message = f$message, call = call, file = f$file, line = f$line,
                           reason = f$reason))
    stop(cond)
}

# Raises a condition of class "tav_value_error" for an argument that cannot be used.
tav_value_error <- function(message, call = sys.call(-1)) {
    tav_fail(list(error = "tav_value_error", message = message, file = "", line = 0L,
                  reason = message), call)
}

# The result of a C++ call, or its failure signalled.
tav_checked <- function(res, call = sys.call(-1)) {
    if (is.list(res) && !is.null(res[["error"]])) tav_fail(res, call)
    if (is.list(res) && isTRUE(res[["interrupted"]])) tav_interrupted()
    res
}

# An interrupt caught while the suite's threads ran: signalled as R signals one, then back to
# the top level unless a handler took it.
tav_interrupted <- function() {
    signalCondition(structure(class = c("interrupt", "condition"), list()))
    invokeRestart("abort")
}

tav_path <- function(path, what) {
    if (!is.character(path) || length(path) != 1L || is.na(path) || !nzchar(path))
        tav_value_error(paste0(what, " must be one file path"), sys.call(-1))
    path
}

tav_read <- function(what, path, class) {
    res <- tav_checked(.tav_read(what, path.expand(path)), sys.call(-1))
    structure(c(list(path = path, name = basename(path)), res),
              class = c(class, "tav_file"))
}

tav_read_plant <- function(path) {
    tav_read(0L, tav_path(path, "path"), "tav_plant")
}

tav_read_soil <- function(path) {
    tav_read(1L, tav_path(path, "path"), "tav_soil")
}

tav_read_climate <- function(path) {
    x <- tav_read(2L, tav_path(path, "path"), "tav_climate")
    colnames(x$values) <- tav_items
    rownames(x$values) <- trimws(x$periods)
    x
}

tav_items <- c("rain", "evap", "irrig", "flood", "daylength", "solar", "tmax", "tmin", "tlow",
               "wind", "wind_max")

print.tav_file <- function(x, ...) {
    kind <- sub("^tav_", "", class(x)[1])
    cat("<tav ", kind, " file ", x$name, ">\n", sep = "")
    cat("  path: ", x$path, "\n", sep = "")
    if (!is.null(x$site)) cat("  site: ", trimws(x$site), "\n", sep = "")
    if (!is.null(x$identification) && length(x$identification))
        cat(paste0("  ", trimws(x$identification[1:min(3, length(x$identification))])),
            sep = "\n")
    invisible(x)
}

# The parsed file of `x` (a tav object or a path) of the given class, read when a path.
tav_as_file <- function(x, class, reader, what) {
    if (inherits(x, class)) return(x)
    if (is.character(x)) return(reader(x))
    tav_value_error(paste0(what, " must be a path or the result of tav_read_", what, "()"),
                    sys.call(-1))
}

tav_example <- function(path = NULL) {
    root <- system.file("sample", package = "tavsuite", mustWork = TRUE)
    if (is.null(path)) root else file.path(root, path)
}
