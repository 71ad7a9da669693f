#!/usr/bin/env bash
#SBATCH --job-name=tav-map
#SBATCH --output=slurm-%A_%a.out
# One shard (a band of rows) of a tav map per array task.
#
#   sbatch --array=1-N [--cpus-per-task=C] tav-map.sbatch [--shards N] OUTDIR -- MAP-ARGS...
#
# Task i runs `tav map MAP-ARGS --shard i/N --jobs C -o OUTDIR` in the directory the job was
# submitted from (paths in MAP-ARGS and OUTDIR are relative to it); every task writes its own
# pieces into OUTDIR. N is --shards when given, else the array's task count; give --shards when
# re-running some tasks alone (`sbatch --array=3 tav-map.sbatch --shards 4 ...` has a task count
# of 1). C is the job's --cpus-per-task, 1 when not given. tav is the program named by $TAV,
# else the one installed with this script, else the one on PATH. tav writes each piece under a
# work name and renames it when complete, so a task that fails or is killed leaves no piece that
# looks complete. `tav merge OUTDIR` then joins the pieces into the map's
# GeoTIFF, or names the missing shards. See docs/cluster.md.
set -euo pipefail

die() {
  echo "tav-map.sbatch: $*" >&2
  exit 2
}

shards=""
outdir=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
  --shards)
    [ $# -ge 2 ] || die "--shards needs a number"
    shards="$2"
    shift 2
    ;;
  --shards=*)
    shards="${1#--shards=}"
    shift
    ;;
  -*) die "unknown option $1 (usage: tav-map.sbatch [--shards N] OUTDIR -- MAP-ARGS...)" ;;
  *)
    [ -z "$outdir" ] || die "one OUTDIR only (got '$outdir' and '$1'); tav map's arguments go after --"
    outdir="$1"
    shift
    ;;
  esac
done
[ $# -gt 0 ] || die "usage: tav-map.sbatch [--shards N] OUTDIR -- MAP-ARGS..."
shift
[ -n "$outdir" ] || die "no OUTDIR given"

# The script chooses the shard, the worker count and the output folder; the same options among
# the map's arguments would contradict them.
for arg in "$@"; do
  case "$arg" in
  --shard | --shard=* | --jobs | --jobs=* | -o | -o* | --output | --output=*)
    die "$arg is set by this script; leave it out of the map's arguments" ;;
  esac
done

task="${SLURM_ARRAY_TASK_ID:-}"
[ -n "$task" ] || die "not an array task: submit with sbatch --array=1-N"
shards="${shards:-${SLURM_ARRAY_TASK_COUNT:-}}"
[[ "$shards" =~ ^[1-9][0-9]{0,8}$ ]] || die "the shard count '$shards' is not a whole number above 0"
if ! [[ "$task" =~ ^[1-9][0-9]{0,8}$ ]] || [ "$task" -gt "$shards" ]; then
  die "array task $task is outside 1 to $shards (number the array from 1; --shards N when re-running tasks)"
fi
jobs="${SLURM_CPUS_PER_TASK:-1}"

# Without $TAV: the tav beside this script, then the tav it was installed with (cmake --install
# writes its path below; Slurm runs a copy of the script from its spool folder), then the one on PATH.
installed_tav=""
tav="${TAV:-}"
if [ -z "$tav" ]; then
  beside="$(dirname "${BASH_SOURCE[0]}")/tav"
  if [ -x "$beside" ] && [ -f "$beside" ]; then
    tav="$beside"
  elif [ -n "$installed_tav" ] && [ -x "$installed_tav" ]; then
    tav="$installed_tav"
  else
    tav=tav
  fi
fi
tav_path="$(command -v "$tav")" || die "'$tav' not found (put tav on PATH or set TAV to the program)"

cd "${SLURM_SUBMIT_DIR:-.}"
mkdir -p "$outdir"
echo "tav-map.sbatch: shard $task of $shards on $(hostname -s), $jobs worker(s), into $outdir" >&2
exec "$tav_path" map "$@" --shard "$task/$shards" --jobs "$jobs" -o "$outdir"
