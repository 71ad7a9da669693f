#!/usr/bin/env bash
# Measures the suite's speed and prints a table: the console batch against the file traffic it
# cannot avoid, the command-line batch on one core and on every core, the engine alone, start-up
# times and the peak memory of long batches. Every output is also checked byte for byte.
# Timed batches write their output afresh; one row shows what replacing an existing output adds
# (the file system frees the old file's blocks when it is replaced).
# Usage: scripts/bench.sh [PLANTS SOILS CLIMATES]   (the batch's file counts, default 30 30 30)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/bench_lib.sh"
np="${1:-30}" ns="${2:-30}" nc="${3:-30}"
build="$here/build-bench"
work="$build/bench-work"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null 2>&1 || cmake --build "$build" -j 1
bin="$build/bin"
cc -O2 -o "$build/io_floor" "$here/bench/io_floor.c"
"$here/scripts/make_bench_data.sh" "$work" "$np" "$ns" "$nc"
cd "$work"
runs=$(wc -l <MULTFILE.TMP)
cores=$(nproc)
jobs=$((cores < 8 ? cores : 8))

peak_kb() { # shell command : peak resident memory in kB of the largest process it runs
  /usr/bin/time -f '%M' -o "$build/peak.txt" bash -c "$1" >/dev/null 2>&1 || true
  tail -n 1 "$build/peak.txt"
}
console_batch() {
  rm -f BATCH.OUT
  printf 'Bench\n5\n' | taskset -c 0 "$bin/tav" --chain START.CTX >/dev/null 2>&1 || true
}
cli_batch() { # jobs output
  "$bin/tav" batch --run-list MULTFILE.TMP --plant-dir PLANTS/GENERAL/ --kind 1 --format csv \
    --jobs "$1" --quiet -o "$2"
}

row() { printf '| %-58s | %14s |\n' "$1" "$2"; }
echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $cores cores"
echo "Batch: $np x $ns x $nc = $runs runs, monthly actual climate files"
echo
row "measure" "result"
row "----------------------------------------------------------" "--------------"

floor=$(taskset -c 0 "$build/io_floor" 12288 12288 2>/dev/null)
console=$(seconds console_batch)
cp BATCH.OUT "$build/console.out"
row "file traffic alone (io_floor, one core), s" "$floor"
row "console batch, LASTLINES to a file (one core), s" "$console"
row "console batch / file traffic" "$(awk -v a="$console" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')"

if "$bin/tav" batch --help >/dev/null 2>&1; then
  # The speeds of a virtual machine's cores drift, each on its own: the three batches take turns,
  # five rounds, and each keeps its least time. --jobs 1 runs both pinned to core 0, as the file
  # traffic is, and wherever the system puts it; the speed-up's reference is the least of both.
  pinned="" one="" many="" round=0 ratios=()
  rm -f "$build"/bench-threads-*.json
  for _ in 1 2 3 4 5; do
    p=$(fresh "$build/jobs1c.csv" taskset -c 0 "$bin/tav" batch --run-list MULTFILE.TMP \
      --plant-dir PLANTS/GENERAL/ --kind 1 --format csv --jobs 1 --quiet -o "$build/jobs1c.csv")
    o=$(fresh "$build/jobs1.csv" cli_batch 1 "$build/jobs1.csv")
    m=$(fresh "$build/jobsN.csv" cli_batch "$jobs" "$build/jobsN.csv")
    pinned=$(least "$p" "$pinned") one=$(least "$o" "$one") many=$(least "$m" "$many")
    # The round's own speed-up, against the lesser of its two --jobs 1 times.
    ratios+=("$(awk -v a="$(least "$p" "$o")" -v b="$m" 'BEGIN { printf "%.4f", a / b }')")
    # The batch's runs alone, in the same minutes.
    round=$((round + 1))
    threads_round "$bin" "$work" "$build/bench-threads-$round.json"
  done
  same=$(cmp -s "$build/jobs1.csv" "$build/jobsN.csv" && echo identical || echo DIFFERENT)
  cp "$build/jobsN.csv" "$build/old.csv"
  sync "$build/old.csv"  # on the disk, as an output of an earlier day
  replacing=$(seconds cli_batch "$jobs" "$build/old.csv")
  row "tav batch --format csv --jobs 1 on core 0, s" "$pinned"
  row "tav batch --jobs 1 on core 0 / file traffic" "$(awk -v a="$pinned" -v b="$floor" 'BEGIN { printf "%.3f", a / b }')"
  one=$(least "$one" "$pinned")  # the speed-up's reference: the least of both
  row "tav batch --jobs 1 (the least, on core 0 or elsewhere), s" "$one"
  row "tav batch --jobs $jobs, s" "$many"
  row "speed-up of --jobs $jobs over --jobs 1 (goal >= $(awk -v j="$jobs" 'BEGIN { printf "%.2f", 0.69 * j }'))" \
    "$(awk -v a="$one" -v b="$many" 'BEGIN { printf "%.2f", a / b }')"
  row "the same, the median of the five rounds' own speed-ups" "$(median "${ratios[@]}")"
  row "tav batch --jobs $jobs replacing an output of its size, s" "$replacing"
  row "--jobs 1 and --jobs $jobs outputs" "$same"
else
  row "tav batch" "not built"
fi

if [ -x "$bin/tav-bench" ]; then
  # One thread: pinned to core 0, then twice wherever the system puts it; the best of the three
  # (a core's speed drifts, as for the batches above).
  rate=0
  for pin in "taskset -c 0" "" ""; do
    $pin "$bin/tav-bench" --benchmark_filter='BM_Predict$' --benchmark_format=json \
      >"$build/bench.json" 2>/dev/null
    rate=$(/usr/bin/python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"]; print("%.0f" % max(float(sys.argv[2]), b[0]["items_per_second"]))' "$build/bench.json" "$rate")
  done
  row "engine alone, BM_Predict (one core, best of three), predictions/s" "$rate"
  # The batch's runs on 1 and on 8 threads at once, nothing shared but the parsed files and no
  # thread waiting for another, in each round beside the batches above, the median of the
  # rounds' ratios: what this machine gives eight threads of that work, the ceiling of the
  # batch's speed-up.
  if ls "$build"/bench-threads-*.json >/dev/null 2>&1; then
    row "the batch's runs alone, 8 threads / 1 (this machine's ceiling)" \
      "$("$here/scripts/threads_ceiling.py" "$build"/bench-threads-*.json)"
  fi
else
  row "tav-bench" "not built"
fi

startup() { # program : mean microseconds from start to the first screen (answered by end of input)
  local s e
  s=$(date +%s%N)
  for _ in $(seq 200); do "$bin/$1" </dev/null >/dev/null 2>&1 || true; done
  e=$(date +%s%N)
  echo $(((e - s) / 200000))
}
for p in torvadex tav multitav phasetav climate; do
  row "start-up of $p to its first screen, ms" "$(awk -v u="$(startup "$p")" 'BEGIN { printf "%.2f", u / 1000 }')"
done
chain() {
  local s e
  s=$(date +%s%N)
  for _ in $(seq 100); do printf '1\n' | "$bin/torvadex" >/dev/null 2>&1 || true; done
  e=$(date +%s%N)
  echo $(((e - s) / 100000))
}
row "chain torvadex -> tav to tav's first screen, ms" "$(awk -v u="$(chain)" 'BEGIN { printf "%.2f", u / 1000 }')"

head -n $((runs / 10)) MULTFILE.TMP >MULTFILE.SHORT
cp MULTFILE.TMP MULTFILE.LONG
cp MULTFILE.SHORT MULTFILE.TMP
console_cmd="rm -f BATCH.OUT; printf 'Bench\\n5\\n' | '$bin/tav' --chain START.CTX"
short=$(peak_kb "$console_cmd")
cp MULTFILE.LONG MULTFILE.TMP
long=$(peak_kb "$console_cmd")
row "console batch peak memory, $((runs / 10)) / $runs runs, kB" "$short / $long"
if "$bin/tav" batch --help >/dev/null 2>&1; then
  for _ in 1 2 3 4 5 6 7 8 9 10; do cat MULTFILE.LONG; done >MULTFILE.TEN
  cp MULTFILE.TEN MULTFILE.TMP
  cli_cmd="'$bin/tav' batch --run-list MULTFILE.TMP --plant-dir PLANTS/GENERAL/ --kind 1 --format csv --jobs $jobs --quiet -o '$build/peak.csv'"
  big=$(peak_kb "$cli_cmd")
  cp MULTFILE.LONG MULTFILE.TMP
  small=$(peak_kb "$cli_cmd")
  row "tav batch peak memory, $runs / $((runs * 10)) runs, kB" "$small / $big"
fi
cp MULTFILE.LONG MULTFILE.TMP

if "$bin/tav" batch --help 2>/dev/null | grep -q -- --record; then
  # A climate record: the sample's plants and soils over the monthly actual stations of the
  # sample table, each repeated for 100 years; runs are the years predicted.
  rec="$build/bench-record"
  rm -rf "$rec" && mkdir -p "$rec" && cp -r "$here/sample/." "$rec/"
  (cd "$rec" && /usr/bin/python3 - <<'PY'
import csv
rows = list(csv.reader(open("stations.csv", newline="")))
with open("record.csv", "w", newline="") as f:
    w = csv.writer(f, lineterminator="\r\n")
    w.writerow(["year"] + rows[0])
    for y in range(1921, 2021):
        for r in rows[1:]:
            if r[1] == "1":
                w.writerow([y] + r)
PY
  )
  record_batch() {
    (cd "$rec" && "$bin/tav" batch --plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' \
      --record record.csv --format csv --table risk --jobs "$jobs" --quiet -o risk.csv)
  }
  t=$(seconds record_batch)
  summaries=$(($(wc -l <"$rec/risk.csv") / 12))
  row "tav batch --record, $summaries records x 100 years, --jobs $jobs, runs/s" \
    "$(awk -v n="$((summaries * 100))" -v t="$t" 'BEGIN { printf "%.0f", n / t }')"
fi

if [ -x "$bin/tav-map" ]; then
  cells_of() { echo "$1" | sed -E 's/.*: ([0-9]+) cells\/s.*/\1/'; }
  peak_of() { echo "$1" | sed -E 's/.*peak memory ([0-9]+) kB.*/\1/'; }
  line=$("$here/scripts/bench_map.sh" "$build" 1000 1000 "$jobs" | tail -n 1)
  row "tav map, 1000 x 1000 cells, --jobs $jobs, cells/s" "$(cells_of "$line")"
  # One core: the map's cells/s against the engine's predictions/s, measured in the same minute.
  one=$(TAV_BENCH_MAP_PIN=0 "$here/scripts/bench_map.sh" "$build" 1000 1000 1 | tail -n 1)
  taskset -c 0 "$bin/tav-bench" --benchmark_filter='BM_Predict$' --benchmark_format=json \
    >"$build/bench-map.json" 2>/dev/null
  engine=$(/usr/bin/python3 -c 'import json,sys; print("%.0f" % json.load(open(sys.argv[1]))["benchmarks"][0]["items_per_second"])' "$build/bench-map.json")
  row "tav map --jobs 1 on core 0, cells/s" "$(cells_of "$one")"
  row "the same / BM_Predict on core 0 (goal >= 0.80)" \
    "$(awk -v a="$(cells_of "$one")" -v b="$engine" 'BEGIN { printf "%.2f", a / b }')"
  # Threads and memory on the larger grids.
  one2=$("$here/scripts/bench_map.sh" "$build" 2000 2000 1 | tail -n 1)
  many2=$("$here/scripts/bench_map.sh" "$build" 2000 2000 "$jobs" | tail -n 1)
  row "tav map, 2000 x 2000, --jobs $jobs / --jobs 1 (goal >= $(awk -v j="$jobs" 'BEGIN { printf "%.2f", 0.69 * j }'))" \
    "$(awk -v a="$(cells_of "$many2")" -v b="$(cells_of "$one2")" 'BEGIN { printf "%.2f", a / b }')"
  many4=$("$here/scripts/bench_map.sh" "$build" 4000 4000 "$jobs" | tail -n 1)
  row "tav map, 4000 x 4000, --jobs $jobs, cells/s" "$(cells_of "$many4")"
  row "tav map peak memory, 1000^2 / 2000^2 / 4000^2, kB" \
    "$(peak_of "$line") / $(peak_of "$many2") / $(peak_of "$many4")"
  # A climate record of ten years against one year of the same grid alone: cells x years per
  # second stay those of as many single-year maps.
  years=$(TAV_BENCH_MAP_YEARS=10 "$here/scripts/bench_map.sh" "$build" 500 500 "$jobs" | tail -n 1)
  single=$(TAV_BENCH_MAP_YEARS=0 "$here/scripts/bench_map.sh" "$build" 500 500 "$jobs" | tail -n 1)
  row "tav map --years, 500 x 500 x 10 years, --jobs $jobs, cells x years/s" "$(cells_of "$years")"
  row "the same / one year of that grid alone, cells/s (goal ~1.00)" \
    "$(awk -v a="$(cells_of "$years")" -v b="$(cells_of "$single")" 'BEGIN { printf "%.2f", a / b }')"
  row "tav map --years peak memory, 500 x 500 x 10 years, kB" "$(peak_of "$years")"
else
  row "tav map" "not built (GDAL)"
fi
echo
