#!/usr/bin/env bash
# Builds the suite and runs every test: the unit and end-to-end tests in a normal build, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, then the tests that run
# threads under ThreadSanitizer, then the fuzz targets for a bounded time each (where clang is
# available).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"
"$here/scripts/setup-deps.sh" --test

echo "== build and test"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=ON >/dev/null
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --no-tests=error --output-on-failure -j "$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=ON -DTAV_TESTS=ON >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --no-tests=error --output-on-failure -j "$jobs"

echo "== build and test the threads under ThreadSanitizer"
# The tests that run threads: the pool and the ordered runner, run lists read in slices, tav batch
# for every --jobs (its HTML pages too) and its merge, the console batch, and tav map (a record too).
threaded='^(ThreadPool|TaskGroup|OrderedRunner|CliRunList|TavBatch|TavMerge|TavOutputTarget|HtmlBatchPage|HtmlResults|SuiteBatch|Modes/SuiteBatchMode|TavRun|Map(Outputs|Shards|Signals|Window|ThroughTav|Record|Blocks))[./]'
cmake -S "$here" -B "$here/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TSAN=ON -DTAV_TESTS=ON >/dev/null
cmake --build "$here/build-tsan" -j "$jobs"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp" \
  ctest --test-dir "$here/build-tsan" --no-tests=error --output-on-failure -j "$jobs" -R "$threaded"

if [ -x "$here/scripts/fuzz.sh" ]; then
  echo "== fuzz targets"
  "$here/scripts/fuzz.sh"
fi
echo "== all tests passed"
