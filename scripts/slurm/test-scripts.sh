#!/usr/bin/env bash
# The array scripts run as one array task would run them (no cluster needed), and the GNU parallel
# road of docs/cluster.md with local job slots.
#
#   test-scripts.sh BIN_DIR      (BIN_DIR holds the built tav)
#
# Exit status 0 when every check holds, 1 otherwise. Without GNU parallel its road is left out,
# saying so.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
[ $# -eq 1 ] || {
  echo "usage: test-scripts.sh BIN_DIR" >&2
  exit 2
}
bin="$(cd "$1" && pwd)"
[ -x "$bin/tav" ] || {
  echo "no tav in $bin" >&2
  exit 1
}

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tav-cluster-scripts.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
work="$scratch/work"
cp -r "$source_dir/sample" "$work"
cd "$work"
export PATH="$bin:$PATH"
export TAV_CLOCK="12-22-2026 10:30:00"

# Every sample plant, soil and climate file: 7 x 7 x 24 runs of all six climate kinds.
batch_args=(--plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' --climates 'CLIMATES/*/*/*.C[MTW][LV]'
  --format csv)
tav batch "${batch_args[@]}" --jobs 4 --quiet -o whole.csv || fail "the whole batch did not run (status $?)"
[ -s whole.csv ] || fail "the whole batch wrote nothing"

# --- Refusals of the array scripts: each stops with status 2 and a message before anything is
# written, so a wrong submission costs no cluster time and leaves no folder behind.
# Columns: environment | script arguments | words the message must hold.
check_refusals() {
  local script="$1" line env args words out status
  while IFS='|' read -r env args words; do
    [ -n "$env$args" ] || continue
    # shellcheck disable=SC2086 # the columns hold several words each
    out="$(cd "$work" && env -u SLURM_ARRAY_TASK_ID -u SLURM_ARRAY_TASK_COUNT $env \
      bash "$here/$script" $args 2>&1)" && status=0 || status=$?
    line="$script $args ($env)"
    [ "$status" = 2 ] || fail "$line: status $status, expected 2"
    grep -qF -- "$words" <<<"$out" || fail "$line: message '$out' does not say '$words'"
    [ ! -e "$work/refused" ] || fail "$line: created its output folder"
    rm -rf "$work/refused"
  done
}
check_refusals tav-batch.sbatch <<'EOF'
SLURM_ARRAY_TASK_ID=1|refused|usage
SLURM_ARRAY_TASK_ID=1|refused -- --plants P -o x.csv|-o is set by this script
SLURM_ARRAY_TASK_ID=1|refused -- --plants P --shard 1/2|--shard is set by this script
SLURM_ARRAY_TASK_ID=1|refused -- --plants P --jobs=3|--jobs=3 is set by this script
SLURM_ARRAY_TASK_ID=1|refused other -- --plants P|one OUTDIR only
SLURM_ARRAY_TASK_ID=1|--shards|--shards needs a number
SLURM_ARRAY_TASK_ID=1|--shards 0 refused -- --plants P|not a whole number above 0
SLURM_ARRAY_TASK_ID=1|--shards x refused -- --plants P|not a whole number above 0
SLURM_ARRAY_TASK_COUNT=4|refused -- --plants P|not an array task
SLURM_ARRAY_TASK_ID=0 SLURM_ARRAY_TASK_COUNT=4|refused -- --plants P|array task 0 is outside 1 to 4
SLURM_ARRAY_TASK_ID=5|--shards 4 refused -- --plants P|array task 5 is outside 1 to 4
SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=1 TAV=/nonexistent/tav|refused -- --plants P|'/nonexistent/tav' not found
EOF
check_refusals tav-map.sbatch <<'EOF'
SLURM_ARRAY_TASK_ID=1|refused|usage
SLURM_ARRAY_TASK_ID=1|refused -- --plant P -o out|-o is set by this script
SLURM_ARRAY_TASK_ID=1|refused -- --plant P --shard=2/3|--shard=2/3 is set by this script
SLURM_ARRAY_TASK_COUNT=2|refused -- --plant P|not an array task
SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_COUNT=2|refused -- --plant P|array task 3 is outside 1 to 2
SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=1 TAV=/nonexistent/tav|refused -- --plant P|'/nonexistent/tav' not found
EOF

# --- The batch script as three array tasks of one array, started from another directory than the
# submit directory, then shard 2 alone as a re-run (task count 1, --shards 3): the pieces merge
# into the whole batch.
run_task() {
  local task="$1" count="$2"
  shift 2
  (cd / && SLURM_SUBMIT_DIR="$work" SLURM_ARRAY_TASK_ID="$task" SLURM_ARRAY_TASK_COUNT="$count" \
    SLURM_CPUS_PER_TASK=2 bash "$here/tav-batch.sbatch" "$@" 2>>"$scratch/tasks.log")
}
run_task 1 3 direct -- "${batch_args[@]}" || fail "task 1 of 3 failed"
run_task 3 3 direct -- "${batch_args[@]}" || fail "task 3 of 3 failed"
[ ! -e direct/shard-2-of-3.csv ] || fail "shard 2 exists before it ran"
run_task 2 1 --shards 3 direct -- "${batch_args[@]}" || fail "the re-run of task 2 failed"
for i in 1 2 3; do
  grep -qs "\"shard\":$i,\"shards\":3" "direct/shard-$i-of-3.csv.piece.json" ||
    fail "piece $i does not record shard $i of 3"
done
tav merge direct -o direct.csv || fail "the merge of the direct tasks failed"
cmp -s direct.csv whole.csv || fail "the merged direct tasks differ from the whole batch"
# Task 2 ran with --jobs 2 from SLURM_CPUS_PER_TASK, and said where its piece went.
grep -q "shard 2 of 3 on .*, 2 worker(s), into direct/shard-2-of-3.csv" "$scratch/tasks.log" ||
  fail "task 2 did not report its shard, workers and piece: $(cat "$scratch/tasks.log")"

# With shards 1, 3 and 5 of 5 there, the merge names both missing shards, so that one re-run
# (`--array=2,4 --shards 5`) completes the batch.
for task in 1 3 5; do run_task "$task" 5 five -- "${batch_args[@]}" || fail "task $task of 5 failed"; done
tav merge five -o five.csv 2>"$scratch/merge.err" && fail "the merge without shards 2 and 4 succeeded"
grep -q "shards 2, 4 of 5 are missing" "$scratch/merge.err" ||
  fail "the merge does not name shards 2 and 4: $(cat "$scratch/merge.err")"
for task in 2 4; do run_task "$task" 2 --shards 5 five -- "${batch_args[@]}" || fail "re-run $task failed"; done
{ tav merge five -o five.csv && cmp -s five.csv whole.csv; } || fail "the five shards merged differ from the whole batch"

# A JSONL batch names its pieces .jsonl; ten shards number their pieces with two digits.
SLURM_SUBMIT_DIR="$work" SLURM_ARRAY_TASK_ID=7 SLURM_ARRAY_TASK_COUNT=10 \
  bash "$here/tav-batch.sbatch" jsonl -- "${batch_args[@]:0:6}" --format=jsonl 2>/dev/null ||
  fail "a jsonl task failed"
[ -s jsonl/shard-07-of-10.jsonl.piece.json ] ||
  fail "the jsonl piece is not jsonl/shard-07-of-10.jsonl: $(ls jsonl 2>&1)"

# --- The map script as array tasks (with tav-map built and GDAL's Python binding for the test
# grid): tasks 1, 2 and 4 of an array of 4, then task 3 alone with --shards 4; the merge of the
# pieces equals the one-machine map, file for file, byte for byte.
if [ -x "$bin/tav-map" ] && /usr/bin/python3 -c 'from osgeo import gdal' 2>/dev/null; then
  mkdir grid
  "$here/test-grid.py" CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV 2 grid 6 1100 # 5 blocks of rows
  map_args=(--plant PLANTS/GENERAL/MAIZE.PLT --soil SOILS/DEEPLOAM.SOL --grid grid/grid.json --quiet)
  tav map "${map_args[@]}" --jobs 4 -o map-whole || fail "the one-machine map failed"
  map_task() {
    (cd / && SLURM_SUBMIT_DIR="$work" SLURM_ARRAY_TASK_ID="$1" SLURM_ARRAY_TASK_COUNT="$2" \
      bash "$here/tav-map.sbatch" "${@:3}" map-pieces -- "${map_args[@]}" 2>>"$scratch/tasks.log") ||
      fail "map task $1 failed"
  }
  for task in 1 2 4; do map_task "$task" 4; done
  tav merge map-pieces 2>"$scratch/merge.err" && fail "the map merge without shard 3 succeeded"
  grep -Eq "shards? 3 of 4" "$scratch/merge.err" || fail "the map merge does not name shard 3: $(cat "$scratch/merge.err")"
  map_task 3 1 --shards 4
  tav merge map-pieces || fail "the map merge failed"
  for file in map-whole/*; do
    cmp -s "$file" "map-pieces/${file#map-whole/}" || fail "the merged map's ${file#map-whole/} differs"
  done
  [ -n "$(ls map-whole)" ] || fail "the one-machine map wrote nothing"
else
  echo "tav-map not built or GDAL's Python binding missing: the map script is not tested"
fi

# --- GNU parallel with local job slots, as docs/cluster.md shows it. A first pass where shard 3
# fails (as when its machine goes down) leaves no piece 3: the merge names it and writes nothing.
# The same command with --resume-failed runs shard 3 only, and the merge equals the whole batch.
if command -v parallel >/dev/null; then
  mkdir -p "$scratch/flaky" pieces
  cat >"$scratch/flaky/tav" <<EOF
#!/usr/bin/env bash
# tav that fails once for shard 3 of 4, before writing anything
if [[ " \$* " == *" --shard 3/4 "* ]] && [ ! -e "$scratch/flaky/failed" ]; then
  touch "$scratch/flaky/failed"
  exit 1
fi
exec "$bin/tav" "\$@"
EOF
  chmod +x "$scratch/flaky/tav"
  parallel_shards() {
    PATH="$scratch/flaky:$PATH" parallel --will-cite --sshlogin 2/: --workdir "$PWD" \
      --joblog pieces/joblog "$@" -q \
      tav batch "${batch_args[@]}" --shard {}/4 --jobs 2 -o pieces/shard-{}-of-4.csv ::: $(seq 1 4) &&
      tav merge pieces -o parallel.csv
  }
  if parallel_shards 2>"$scratch/parallel.err"; then
    fail "the first parallel pass succeeded although shard 3 failed"
  fi
  [ ! -e parallel.csv ] || fail "a merge with shard 3 missing wrote its output"
  [ ! -e pieces/shard-3-of-4.csv.piece.json ] || fail "the failed shard left a piece"
  tav merge pieces -o parallel.csv 2>"$scratch/merge.err" && fail "the merge without shard 3 succeeded"
  grep -Eq "shards? 3 of 4" "$scratch/merge.err" || fail "the merge does not name shard 3: $(cat "$scratch/merge.err")"
  piece1="$(stat -c %i pieces/shard-1-of-4.csv)"
  parallel_shards --resume-failed 2>>"$scratch/parallel.err" ||
    fail "the parallel pass with --resume-failed failed: $(cat "$scratch/parallel.err")"
  [ "$(stat -c %i pieces/shard-1-of-4.csv)" = "$piece1" ] || fail "--resume-failed ran shard 1 again"
  [ "$(grep -c -- '--shard 3/4' pieces/joblog)" = 2 ] || fail "shard 3 did not run twice: $(cat pieces/joblog)"
  cmp -s parallel.csv whole.csv || fail "the parallel shards merged differ from the whole batch"
else
  echo "GNU parallel not installed: its road is not tested (scripts/setup-deps.sh --test installs it)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "array scripts and GNU parallel: all checks hold"
