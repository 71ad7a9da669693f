#!/usr/bin/env bash
# Measures how `tav batch` scales with --jobs on the 30 x 30 x 30 batch (27,000 runs, CSV to a
# file) beside the console batch's file traffic (bench/io_floor.c), and checks that every output
# is byte for byte the one of --jobs 1. Prints a table; each time is the best of three runs, each
# writing its output afresh (a last row shows what replacing an existing output adds).
# Usage: scripts/bench_batch.sh [BUILD_DIR [PLANTS SOILS CLIMATES]]   (default build 30 30 30)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
np="${2:-30}" ns="${3:-30}" nc="${4:-30}"
bin="$build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/scripts/make_bench_data.sh" "$work/dir" "$np" "$ns" "$nc" >/dev/null
cc -O2 -o "$work/io_floor" "$here/bench/io_floor.c"
cd "$work/dir"
runs=$(wc -l <MULTFILE.TMP)
cores=$(nproc)

best() { # OUT command... : the least wall seconds of three runs, each writing OUT afresh
  local out=$1 b="" s e t
  shift
  for _ in 1 2 3; do
    rm -f "$out"
    s=$(date +%s%N)
    "$@" >/dev/null
    e=$(date +%s%N)
    t=$(awk -v a="$s" -v b="$e" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    if [ -z "$b" ] || awk -v t="$t" -v b="$b" 'BEGIN { exit !(t < b) }'; then b=$t; fi
  done
  echo "$b"
}
batch() { # jobs output
  "$bin/tav" batch --run-list MULTFILE.TMP --kind 1 --format csv --jobs "$1" --quiet -o "$2"
}

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $cores cores," \
  "load $(cut -d' ' -f1 /proc/loadavg)"
echo "Batch: $np x $ns x $nc = $runs runs, CSV to a file"
echo
floor=$(taskset -c 0 "$work/io_floor" 12288 12288)
printf '| %-34s | %9s | %9s | %10s |\n' "measure" "seconds" "speed-up" "output"
printf '| %-34s | %9s | %9s | %10s |\n' "----------------------------------" "---------" "---------" "----------"
printf '| %-34s | %9s | %9s | %10s |\n' "console file traffic (io_floor)" "$floor" "" ""
one=$(best "$work/jobs-1.csv" taskset -c 0 "$bin/tav" batch --run-list MULTFILE.TMP --kind 1 --format csv --jobs 1 \
  --quiet -o "$work/jobs-1.csv")
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs 1 (one core)" "$one" "1.00" "reference"
for j in 2 4 8 "$cores"; do
  [ "$j" -le "$cores" ] || continue
  t=$(best "$work/jobs-$j.csv" batch "$j" "$work/jobs-$j.csv")
  same=$(cmp -s "$work/jobs-1.csv" "$work/jobs-$j.csv" && echo identical || echo DIFFERENT)
  printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs $j" "$t" \
    "$(awk -v a="$one" -v b="$t" 'BEGIN { printf "%.2f", a / b }')" "$same"
done
# Replacing an existing output of the same size: the file system's freeing of the old file's
# blocks comes on top, whatever --jobs (on a disk mounted with "discard" it waits for the device).
j=$((cores < 8 ? cores : 8))
cp "$work/jobs-1.csv" "$work/old.csv"
sync "$work/old.csv"  # on the disk, as an output of an earlier day
s=$(date +%s%N)
batch "$j" "$work/old.csv" >/dev/null
e=$(date +%s%N)
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs $j, replacing" \
  "$(awk -v a="$s" -v b="$e" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')" "" ""
echo
echo "Each time is the best of three runs that write their output afresh."
echo "Goals: --jobs 1 at most a third of the file traffic ($(awk -v f="$floor" 'BEGIN { printf "%.3f", f / 3 }') s);" \
  "--jobs J at least 0.69 J times faster than --jobs 1."
