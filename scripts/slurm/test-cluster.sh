#!/usr/bin/env bash
# The array scripts on a real Slurm cluster of this one machine (local-cluster.sh): a batch in 4
# shards merged by a dependent job equals the one-machine batch byte for byte; a task killed in
# the middle of its run leaves no piece, the merge names its shard, and that task re-run alone
# makes the merge equal again. With tav-map built, a map in 4 shards merges into the one-machine
# map. The daemons started here are stopped at the end, whatever happened.
#
#   test-cluster.sh BIN_DIR      (BIN_DIR holds the built tav)
#
# Exit status 0 when every check holds, 1 otherwise, 77 (skipped, saying why) when not root or
# when Slurm or munge is not installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
[ $# -eq 1 ] || {
  echo "usage: test-cluster.sh BIN_DIR" >&2
  exit 2
}
bin="$(cd "$1" && pwd)"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "the one-node cluster needs root (munged, slurmctld and slurmd)"
for cmd in slurmctld slurmd sbatch squeue scancel munged mungekey; do
  command -v "$cmd" >/dev/null ||
    skip "$cmd is not installed (scripts/setup-deps.sh --test installs slurm-wlm and munge)"
done
[ -x "$bin/tav" ] || {
  echo "no tav in $bin" >&2
  exit 1
}

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

scratch="$(mktemp -d /tmp/tav-cluster.XXXXXX)"
chmod 0755 "$scratch" # munged runs as the munge user and keeps its files below
cluster="$scratch/cluster"
cleanup() {
  if [ "$failures" -gt 0 ]; then
    for log in "$cluster"/slurmctld.log "$cluster"/slurmd.log; do
      [ -e "$log" ] && { echo "--- $log (end)"; tail -n 20 "$log"; }
    done
  fi
  "$here/local-cluster.sh" stop "$cluster" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP # the daemons are stopped on these too

# A folder the munge user cannot reach: the start fails, says why, and leaves nothing running.
mkdir -m 0700 "$scratch/locked"
if "$here/local-cluster.sh" start "$scratch/locked/cluster" >/dev/null 2>"$scratch/locked.err"; then
  fail "a cluster started in a folder the munge user cannot reach"
  "$here/local-cluster.sh" stop "$scratch/locked/cluster" >/dev/null 2>&1 || true
else
  grep -q "the munge user cannot reach" "$scratch/locked.err" ||
    fail "the failed start does not say why: '$(cat "$scratch/locked.err")'"
  [ ! -e "$scratch/locked/cluster/munge.socket.path" ] || fail "the failed start left its files"
fi
"$here/local-cluster.sh" start "$cluster" >/dev/null || {
  fail "the one-node cluster did not start"
  exit 1
}
export SLURM_CONF="$cluster/slurm.conf"

# The submit directory: the sample data with each climate file also under four more names, so
# that each shard runs long enough to be caught in the middle.
work="$scratch/work"
cp -r "$source_dir/sample" "$work"
for file in "$work"/CLIMATES/*/*/*.C[MTW][LV]; do
  name="$(basename "$file")"
  for copy in 1 2 3 4; do cp "$file" "$(dirname "$file")/X$copy${name:1}"; done
done
cd "$work"
export PATH="$bin:$PATH"
batch_args=(--plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' --climates 'CLIMATES/*/*/*.C[MTW][LV]'
  --format csv)
tav batch "${batch_args[@]}" --jobs 4 --quiet -o whole.csv || fail "the one-machine batch failed (status $?)"

# Two cores per task where the machine has them (the node offers every core of this machine).
cpus=2
[ "$(nproc)" -ge 2 ] || cpus=1

# Waits until the given jobs have left the queue (two minutes at most).
wait_jobs() {
  local end=$((SECONDS + 120))
  while [ -n "$(squeue -h -o %i -j "$(
    IFS=,
    echo "$*"
  )" 2>/dev/null)" ]; do
    if [ "$SECONDS" -ge "$end" ]; then
      fail "jobs $* still queued after two minutes: $(squeue)"
      return 1
    fi
    sleep 0.2
  done
}

# The state of one task of an array job, or of a plain job, as Slurm keeps it after the end.
job_state() { scontrol -o show job "$1" | grep -o 'JobState=[A-Z_]*' | head -n 1 | cut -d= -f2; }

# --- 4 shards, the merge as a job that depends on the array.
jid="$(sbatch --parsable --array=1-4 --cpus-per-task="$cpus" "$here/tav-batch.sbatch" pieces -- "${batch_args[@]}")"
mid="$(sbatch --parsable --dependency=afterok:"$jid" --job-name=tav-merge --output=merge.out \
  --wrap "tav merge pieces -o merged.csv")"
wait_jobs "$jid" "$mid" || true
for task in 1 2 3 4; do
  state="$(job_state "${jid}_$task")"
  [ "$state" = COMPLETED ] || fail "task $task ended $state: $(cat "slurm-${jid}_$task.out" 2>&1)"
done
[ "$(job_state "$mid")" = COMPLETED ] || fail "the merge job ended $(job_state "$mid"): $(cat merge.out 2>&1)"
cmp -s merged.csv whole.csv || fail "the 4 shards merged by the dependent job differ from the one-machine batch"

# --- A task killed in the middle of its run. Shard 3 runs through a tav that is let run in slices
# of a few milliseconds and stopped for good as soon as it has begun writing its piece (a work
# file, or the data without its sidecar); the test then kills that tav with SIGKILL, as the kernel
# kills a task out of memory. (Slurm's own cancel first continues a stopped process, and
# proctrack/linuxproc may miss a child whose parent it killed first: either may let tav finish its
# piece, which would make the check below meaningless.) No sidecar of shard 3 may be left (a piece
# is complete only with its sidecar, written last), and the merge must refuse and name shard 3.
# The batch of this test is the sample's climates a hundred times over (copies in folders of their
# own): long enough for the slices to catch shard 3 writing, however fast the engine is.
for copy in $(seq -w 1 100); do
  mkdir -p "long/$copy" && cp -r CLIMATES/. "long/$copy/"
done
long_args=(--plants 'PLANTS/GENERAL/*.PLT' --soils 'SOILS/*.SOL' --climates 'long/*/*/*/*.C[MTW][LV]'
  --format csv)
tav batch "${long_args[@]}" --jobs 4 --quiet -o long.csv || fail "the one-machine long batch failed (status $?)"
cat >"$scratch/pausing-tav" <<EOF
#!/usr/bin/env bash
# tav, stopped in the middle of writing when it runs shard 3 of 4
[[ " \$* " == *" --shard 3/4 "* ]] || exec "$bin/tav" "\$@"
piece=killed/shard-3-of-4.csv
writing() { compgen -G "\$piece.tmp-*" >/dev/null || { [ -e "\$piece" ] && [ ! -e "\$piece.piece.json" ]; }; }
"$bin/tav" "\$@" &
pid=\$!
while kill -STOP "\$pid" 2>/dev/null && [ ! -e "\$piece.piece.json" ]; do
  if writing; then
    echo "\$pid" >"$scratch/paused.tmp" && mv "$scratch/paused.tmp" "$scratch/paused"
    wait "\$pid"
    exit
  fi
  kill -CONT "\$pid"
  sleep 0.003
done
touch "$scratch/finished-too-soon"
kill -CONT "\$pid" 2>/dev/null
wait "\$pid"
EOF
chmod +x "$scratch/pausing-tav"
kid="$(TAV="$scratch/pausing-tav" sbatch --parsable --array=1-4 --cpus-per-task="$cpus" "$here/tav-batch.sbatch" \
  killed -- "${long_args[@]}")"
end=$((SECONDS + 60))
until [ -e "$scratch/paused" ] || [ -e "$scratch/finished-too-soon" ] || [ "$SECONDS" -ge "$end" ]; do
  sleep 0.05
done
if [ -e "$scratch/paused" ]; then
  kill -KILL "$(cat "$scratch/paused")"
else
  fail "shard 3 was not caught writing (it finished first, or never started)"
fi
wait_jobs "$kid" || true
state="$(job_state "${kid}_3")"
[ "$state" = FAILED ] || fail "the killed task ended $state"
for task in 1 2 4; do
  [ "$(job_state "${kid}_$task")" = COMPLETED ] || fail "task $task beside the killed one ended $(job_state "${kid}_$task")"
done
if [ -e killed/shard-3-of-4.csv.piece.json ]; then
  fail "the killed task left a complete piece: $(ls killed)"
fi
if tav merge killed -o killed.csv 2>merge.err; then
  fail "the merge succeeded with shard 3 killed"
fi
grep -Eq "shards? 3 of 4" merge.err || fail "the merge does not name shard 3: $(cat merge.err)"
[ ! -e killed.csv ] || fail "the failed merge wrote killed.csv"

# Shard 3 again, alone: an array of one task with the shard count given.
rid="$(sbatch --parsable --array=3 "$here/tav-batch.sbatch" --shards 4 killed -- "${long_args[@]}")"
wait_jobs "$rid" || true
[ "$(job_state "${rid}_3")" = COMPLETED ] || fail "the re-run of shard 3 ended $(job_state "${rid}_3"): $(cat "slurm-${rid}_3.out")"
tav merge killed -o killed.csv 2>merge.err || fail "the merge after the re-run failed: $(cat merge.err)"
cmp -s killed.csv long.csv || fail "the merge after the re-run differs from the one-machine batch"

# --- A map in 4 shards (with tav-map built and GDAL's Python binding for the test grid), merged by
# a dependent job into the folder of the pieces: every output equals the one-machine map's.
if [ -x "$bin/tav-map" ] && /usr/bin/python3 -c 'from osgeo import gdal' 2>/dev/null; then
  mkdir grid
  "$here/test-grid.py" CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV 2 grid 6 1100 # 5 blocks of rows
  map_args=(--plant PLANTS/GENERAL/MAIZE.PLT --soil SOILS/DEEPLOAM.SOL --grid grid/grid.json --quiet)
  tav map "${map_args[@]}" --jobs 4 -o map-whole || fail "the one-machine map failed"
  jid="$(sbatch --parsable --array=1-4 --cpus-per-task="$cpus" "$here/tav-map.sbatch" map-pieces -- "${map_args[@]}")"
  mid="$(sbatch --parsable --dependency=afterok:"$jid" --output=map-merge.out --wrap "tav merge map-pieces")"
  wait_jobs "$jid" "$mid" || true
  [ "$(job_state "$mid")" = COMPLETED ] ||
    fail "the map merge job ended $(job_state "$mid"): $(cat map-merge.out slurm-"$jid"_*.out 2>&1)"
  for file in map-whole/*; do
    cmp -s "$file" "map-pieces/${file#map-whole/}" || fail "the merged map's ${file#map-whole/} differs"
  done
else
  echo "tav-map not built or GDAL's Python binding missing: the map script is not tested on the cluster"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "one-node Slurm cluster: all checks hold"
