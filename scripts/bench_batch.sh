#!/usr/bin/env bash
# Measures how `tav batch` scales with --jobs on the 30 x 30 x 30 batch (27,000 runs, CSV to a
# file) beside the console batch's file traffic (bench/io_floor.c), and checks that every output
# is byte for byte the one of --jobs 1. Prints a table; each time is the least of five runs, each
# writing its output afresh, the --jobs taking turns (a last row shows what replacing an existing
# output adds, and one the speed-up this machine gives the runs alone on eight threads).
# Usage: scripts/bench_batch.sh [BUILD_DIR [PLANTS SOILS CLIMATES]]   (default build 30 30 30)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/bench_lib.sh"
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

batch() { # jobs output
  "$bin/tav" batch --run-list MULTFILE.TMP --kind 1 --format csv --jobs "$1" --quiet -o "$2"
}

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $cores cores," \
  "load $(cut -d' ' -f1 /proc/loadavg)"
echo "Batch: $np x $ns x $nc = $runs runs, CSV to a file"
echo
floor=$(taskset -c 0 "$work/io_floor" 12288 12288)
# The speeds of a virtual machine's cores drift, each on its own: the runs of every --jobs take
# turns, five rounds, and each keeps its least time, so that all see the same moments. --jobs 1
# runs both pinned to core 0, as the file traffic is, and wherever the system puts it; the
# speed-up's reference is the least of the two.
jobs_list="1 2 4 8"
[ "$cores" -gt 8 ] && jobs_list="$jobs_list $cores"
declare -A t r
pinned="" round=0 ratios=()
for _ in 1 2 3 4 5; do
  p=$(fresh "$work/pinned.csv" taskset -c 0 "$bin/tav" batch --run-list MULTFILE.TMP \
    --kind 1 --format csv --jobs 1 --quiet -o "$work/pinned.csv")
  pinned=$(least "$p" "$pinned")
  for j in $jobs_list; do
    [ "$j" -le "$cores" ] || continue
    r[$j]=$(fresh "$work/jobs-$j.csv" batch "$j" "$work/jobs-$j.csv")
    t[$j]=$(least "${r[$j]}" "${t[$j]:-}")
  done
  # The round's own speed-up of --jobs 8, against the lesser of its two --jobs 1 times.
  j8=$((cores < 8 ? cores : 8))
  [ -n "${r[$j8]:-}" ] && ratios+=("$(awk -v a="$(least "$p" "${r[1]}")" -v b="${r[$j8]}" \
    'BEGIN { printf "%.4f", a / b }')")
  # The batch's runs alone, in the same minutes.
  round=$((round + 1))
  threads_round "$bin" "$work/dir" "$work/threads-$round.json"
done
printf '| %-34s | %9s | %9s | %10s |\n' "measure" "seconds" "speed-up" "output"
printf '| %-34s | %9s | %9s | %10s |\n' "----------------------------------" "---------" "---------" "----------"
printf '| %-34s | %9s | %9s | %10s |\n' "console file traffic (io_floor)" "$floor" "" ""
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs 1 on core 0" "$pinned" "" ""
# The reference is the least --jobs 1 time, on core 0 or wherever the system put it.
one=$(least "${t[1]}" "$pinned")
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs 1" "${t[1]}" "" ""
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs 1, the least" "$one" "1.00" "reference"
for j in $jobs_list; do
  [ "$j" -ne 1 ] && [ "$j" -le "$cores" ] || continue
  same=$(cmp -s "$work/jobs-1.csv" "$work/jobs-$j.csv" && echo identical || echo DIFFERENT)
  printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs $j" "${t[$j]}" \
    "$(awk -v a="$one" -v b="${t[$j]}" 'BEGIN { printf "%.2f", a / b }')" "$same"
done
[ "${#ratios[@]}" -gt 0 ] && printf '| %-34s | %9s | %9s | %10s |\n' \
  "tav batch --jobs $j8, rounds' median" "" "$(median "${ratios[@]}")" "per round"
# The batch's runs alone, the median of the rounds' ratios: this machine's ceiling for --jobs 8.
if [ -x "$bin/tav-bench" ]; then
  printf '| %-34s | %9s | %9s | %10s |\n' "the runs alone, 8 threads / 1" "" \
    "$("$here/scripts/threads_ceiling.py" "$work"/threads-*.json)" "ceiling"
fi
# Replacing an existing output of the same size: the file system's freeing of the old file's
# blocks comes on top, whatever --jobs (on a disk mounted with "discard" it waits for the device).
j=$((cores < 8 ? cores : 8))
cp "$work/jobs-1.csv" "$work/old.csv"
sync "$work/old.csv"  # on the disk, as an output of an earlier day
printf '| %-34s | %9s | %9s | %10s |\n' "tav batch --jobs $j, replacing" \
  "$(seconds batch "$j" "$work/old.csv")" "" ""
echo
echo "Each time is the least of five runs that write their output afresh, the --jobs taking turns."
echo "Goals: --jobs 1 at most a third of the file traffic ($(awk -v f="$floor" 'BEGIN { printf "%.3f", f / 3 }') s);" \
  "--jobs J at least 0.69 J times faster than --jobs 1."
