#!/usr/bin/env bash
# Builds the suite and runs every test: the unit and end-to-end tests in a normal build, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets
# for a bounded time each (where clang is available).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"
"$here/scripts/setup-deps.sh" --test

echo "== build and test"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

if [ -x "$here/scripts/fuzz.sh" ]; then
  echo "== fuzz targets"
  "$here/scripts/fuzz.sh"
fi
echo "== all tests passed"
