#!/bin/sh
# Builds the R package tavsuite from the repo, installs it into BUILD_DIR/r/lib and runs its
# tests against the programs in BUILD_DIR/bin. With --check, runs R CMD check on the built
# tarball instead (slower: it installs the package again and builds the vignette and manual).
#
#   r/test-package.sh BUILD_DIR [--check]
set -eu
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
work="$build/r"
if [ "${2:-}" = "--check" ]; then work="$build/r-check"; fi
mkdir -p "$work/lib"
cd "$work"
rm -f tavsuite_*.tar.gz
export MAKEFLAGS="${MAKEFLAGS:--j4}"
export TAV_BIN_DIR="$build/bin"
if [ "${2:-}" = "--check" ]; then
    R CMD build "$repo/r/tavsuite" >build.log 2>&1 || { cat build.log; exit 1; }
    # The manual's PDF needs LaTeX, which the suite does not install.
    _R_CHECK_FORCE_SUGGESTS_=false R CMD check --no-manual tavsuite_*.tar.gz
    if grep -q "WARNING\|ERROR" tavsuite.Rcheck/00check.log; then exit 1; fi
    exit 0
fi
R CMD build --no-build-vignettes --no-manual "$repo/r/tavsuite" >build.log 2>&1 ||
    { cat build.log; exit 1; }
R CMD INSTALL --no-test-load -l "$work/lib" tavsuite_*.tar.gz >install.log 2>&1 ||
    { tail -40 install.log; exit 1; }
R_LIBS="$work/lib" Rscript -e 'testthat::test_dir(commandArgs(TRUE)[1], package = "tavsuite",
    load_package = "installed", reporter = "summary", stop_on_failure = TRUE)' \
    "$repo/r/tavsuite/tests/testthat"
