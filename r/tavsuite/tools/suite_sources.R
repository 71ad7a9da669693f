# The suite's C++ sources the package compiles: every file reached from the package's own
# sources by their #include "..." lines, within src/suite (the repo's folders, linked in the
# repo and copied into a built package), and the .cpp beside each header reached. Nothing is
# listed by hand, so the package follows the suite's folders as they move.
#
#   Rscript tools/suite_sources.R makevars   writes src/Makevars (configure)
#   Rscript tools/suite_sources.R prune      drops what the closure does not reach from a copied
#                                            src/suite (cleanup of a package being built)
args <- commandArgs(trailingOnly = TRUE)
suite <- file.path("src", "suite")
own <- c(file.path("src", "bridge.cpp"))

includes_of <- function(path) {
    lines <- readLines(path, warn = FALSE, encoding = "latin1")
    m <- regmatches(lines, regexec('^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"', lines))
    unlist(lapply(m, function(x) if (length(x) == 2) x[2] else NULL))
}

# An include that is not under src/suite is a system header (<...> are not followed at all) or a
# folder of the suite that is not linked: the second would leave the package without sources.
missing_include <- function(f, by) {
    top <- sub("/.*", "", f)
    if (dir.exists(file.path(suite, top)))
        stop(by, " includes \"", f, "\", which the suite does not have (moved?)", call. = FALSE)
    stop(by, " includes \"", f, "\", which is not under src/suite: the suite's folder ", top,
         " must be linked there (ln -s ../../../../", top, " src/suite/", top, " in the repo)",
         call. = FALSE)
}

closure <- function() {
    seen <- character()
    todo <- unlist(lapply(own, includes_of))
    by <- rep(own[1], length(todo))
    repeat {
        if (!length(todo)) {
            todo <- orphans_reached(seen)
            by <- todo
            if (!length(todo)) break
        }
        f <- todo[1]
        from <- by[1]
        todo <- todo[-1]
        by <- by[-1]
        if (f %in% seen) next
        if (!file.exists(file.path(suite, f))) {
            if (grepl("/", f)) missing_include(f, from)
            next
        }
        seen <- c(seen, f)
        more <- includes_of(file.path(suite, f))
        todo <- c(todo, more)
        by <- c(by, rep(f, length(more)))
        if (grepl("[.]h$", f)) {
            cpp <- sub("[.]h$", ".cpp", f)
            if (file.exists(file.path(suite, cpp))) {
                todo <- c(todo, cpp)
                by <- c(by, f)
            }
        }
    }
    sort(seen)
}

# A .cpp without a header of its own (not a program's main.cpp) implements part of a header of
# its folder: it belongs to the closure once that header does.
orphans_reached <- function(files) {
    dirs <- unique(dirname(files[grepl("[.]h$", files)]))
    cpps <- unlist(lapply(dirs, function(d) file.path(d, list.files(file.path(suite, d),
                                                                   pattern = "[.]cpp$"))))
    cpps <- cpps[!file.exists(file.path(suite, sub("[.]cpp$", ".h", cpps))) &
                 basename(cpps) != "main.cpp" & !(cpps %in% files)]
    cpps[vapply(cpps, function(f) any(includes_of(file.path(suite, f)) %in% files), TRUE)]
}

files <- closure()
cpps <- files[grepl("[.]cpp$", files)]
if (!length(cpps)) stop("no sources of the suite found under ", suite)

if (identical(args[1], "makevars")) {
    gdal_cflags <- args[2]
    gdal_libs <- args[3]
    objs <- file.path("obj", sub("[.]cpp$", ".o", cpps))
    rules <- unlist(lapply(seq_along(cpps), function(i) c(
        paste0(objs[i], ": ", file.path("suite", cpps[i])),
        paste0("\t@mkdir -p ", dirname(objs[i])),
        paste0("\t$(CXX) $(ALL_CPPFLAGS) $(ALL_CXXFLAGS) -c ", file.path("suite", cpps[i]),
               " -o ", objs[i]),
        "")))
    own_objs <- c("bridge.o", "RcppExports.o")
    writeLines(c(
        "# Written by configure from the suite's sources (tools/suite_sources.R).",
        "CXX_STD = CXX20",
        paste("PKG_CPPFLAGS = -Isuite", gdal_cflags),
        # The suite's arithmetic rounds single-precision values at defined places. Only the
        # package's entry points are exported, and the linker drops the suite's code that they
        # do not reach (the console programs' terminal and printer, the command line's output).
        "PKG_CXXFLAGS = -ffp-contract=off -fvisibility=hidden -ffunction-sections -fdata-sections",
        paste("PKG_LIBS =", gdal_libs, "-Wl,--gc-sections"),
        paste("OBJECTS =", paste(c(own_objs, objs), collapse = " \\\n    ")),
        "",
        # The first rule is make's goal: the package's shared object.
        "all: $(SHLIB)",
        "",
        rules), file.path("src", "Makevars"))
    cat("tavsuite: compiling", length(cpps), "sources of the suite\n")
} else if (identical(args[1], "prune")) {
    # Only ever in a copy: through the repo's links this would delete the suite's own files.
    if (any(nzchar(Sys.readlink(list.files(suite, full.names = TRUE)))))
        stop("src/suite links the repo's folders: nothing is pruned here", call. = FALSE)
    all <- list.files(suite, recursive = TRUE, all.files = TRUE)
    drop <- setdiff(all, files)
    unlink(file.path(suite, drop))
    # Folders left empty go too.
    dirs <- sort(unique(dirname(file.path(suite, all))), decreasing = TRUE)
    for (d in dirs) if (!length(list.files(d, all.files = TRUE, no.. = TRUE))) unlink(d, recursive = TRUE)
} else {
    writeLines(files)
}
