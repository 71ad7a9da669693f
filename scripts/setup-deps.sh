#!/usr/bin/env bash
# Installs what the build needs when a fresh machine lacks it (Debian packages); with --test also
# what the tests need. Build: cmake, g++, CLI11 and nlohmann-json (the command line), Google
# Benchmark (tav-bench), GDAL, cairo, netCDF and OpenSSL's libcrypto (tav map), help2man (the man
# pages), pybind11, Python's headers and numpy (the Python module tavsuite, for Debian's
# /usr/bin/python3). Tests: GoogleTest, tmux for the terminal tests, clang for the fuzz targets,
# GDAL's tools and Python binding for the test rasters, Chromium, libxml2 and zlib for the HTML
# pages, Slurm, munge and GNU parallel for the cluster scripts, R and its packages for the R
# package, pytest, pandas, xarray, netCDF4, matplotlib, venv and setuptools for the Python module's
# tests, dpkg-dev (dpkg-shlibdeps) for the Debian package, bash-completion, zsh, man-db and groff
# for the installed suite's completion and man pages, python3-jsonschema for the JSON Schemas of
# the results and jq for the docs' examples.
set -euo pipefail
missing=()
need_file() { [ -e "$1" ] || missing+=("$2"); }
need_cmd() { command -v "$1" >/dev/null || missing+=("$2"); }
need_cmd cmake cmake
need_cmd g++ g++
need_file /usr/include/CLI/CLI.hpp libcli11-dev
need_file /usr/include/nlohmann/json.hpp nlohmann-json3-dev
need_file /usr/include/benchmark/benchmark.h libbenchmark-dev
need_file /usr/include/gdal/gdal.h libgdal-dev
need_file /usr/include/cairo/cairo.h libcairo2-dev
need_cmd help2man help2man
need_file /usr/include/netcdf.h libnetcdf-dev
need_file /usr/include/openssl/evp.h libssl-dev
need_file /usr/include/pybind11/pybind11.h pybind11-dev
need_file /usr/lib/python3/dist-packages/pybind11 python3-pybind11
need_file /usr/include/python3.11/Python.h python3-dev
need_file /usr/lib/python3/dist-packages/numpy python3-numpy
if [ "${1:-}" = "--test" ]; then
  need_file /usr/include/gtest/gtest.h libgtest-dev
  need_file /usr/include/gmock/gmock.h libgmock-dev
  need_cmd tmux tmux
  need_cmd strace strace
  need_cmd clang++ clang
  need_cmd gdalinfo gdal-bin
  need_file /usr/lib/python3/dist-packages/osgeo python3-gdal
  need_file /usr/lib/python3/dist-packages/netCDF4 python3-netcdf4
  need_file /usr/lib/python3/dist-packages/xarray python3-xarray
  need_cmd chromium chromium
  need_file /usr/include/libxml2/libxml/parser.h libxml2-dev
  need_file /usr/include/zlib.h zlib1g-dev
  need_cmd slurmctld slurm-wlm
  need_cmd munged munge
  need_cmd parallel parallel
  need_file /usr/lib/python3/dist-packages/pytest python3-pytest
  need_file /usr/lib/python3/dist-packages/pandas python3-pandas
  need_file /usr/lib/python3/dist-packages/xarray python3-xarray
  need_file /usr/lib/python3/dist-packages/netCDF4 python3-netcdf4
  need_file /usr/lib/python3/dist-packages/matplotlib python3-matplotlib
  need_file /usr/lib/python3/dist-packages/setuptools python3-setuptools
  need_file /usr/lib/python3.11/ensurepip python3-venv
  need_cmd dpkg-shlibdeps dpkg-dev
  need_file /usr/share/bash-completion/bash_completion bash-completion
  need_cmd zsh zsh
  need_cmd man man-db
  need_cmd groff groff-base
  # The R package tavsuite (r/tavsuite): R, Rcpp, terra, jsonlite, testthat; knitr, rmarkdown and
  # pandoc for its vignette.
  need_cmd Rscript r-base-dev
  need_file /usr/lib/R/site-library/Rcpp r-cran-rcpp
  need_file /usr/lib/R/site-library/terra r-cran-terra
  need_file /usr/lib/R/site-library/jsonlite r-cran-jsonlite
  need_file /usr/lib/R/site-library/testthat r-cran-testthat
  need_file /usr/lib/R/site-library/knitr r-cran-knitr
  need_file /usr/lib/R/site-library/rmarkdown r-cran-rmarkdown
  need_cmd pandoc pandoc
  # The JSON Schemas' validator and the docs' examples (jq).
  need_file /usr/lib/python3/dist-packages/jsonschema python3-jsonschema
  need_cmd jq jq
fi
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "missing packages: ${missing[*]} (install them, then run again)" >&2
    exit 1
  fi
fi
