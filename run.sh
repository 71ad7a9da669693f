#!/usr/bin/env bash
# Builds the suite and starts the main menu on a scratch copy of the bundled sample data.
# The sample itself stays clean; the scratch copy (./scratch/work) is made afresh each time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_TESTS=OFF >/dev/null
cmake --build "$here/build" -j "$(nproc)" >/dev/null
rm -rf "$here/scratch/work"
mkdir -p "$here/scratch"
cp -r "$here/sample" "$here/scratch/work"
cd "$here/scratch/work"
echo "Working directory: $PWD (printer output goes to LPT1.PRN here)"
# The main menu clears the screen at once, so the note is repeated when the suite ends.
status=0
"$here/build/bin/torvadex" || status=$?
echo "The suite has ended. Its files, reports and printer output (LPT1.PRN) are in $PWD"
exit "$status"
