# Helpers of the bench scripts (sourced): timing, least and median, and one round of the batch's
# runs alone on 1 and on 8 threads.

# The shell's own clock: a `date` process on each side would add about 1.5 ms to every time.
seconds() { # command... : wall seconds of one run
  local s e
  s=$EPOCHREALTIME
  "$@"
  e=$EPOCHREALTIME
  awk -v a="$s" -v b="$e" 'BEGIN { printf "%.4f", b - a }'
}
# The wall seconds of one run of a command that writes OUT, writing it afresh: the time of
# replacing a file is the file system's (a row of its own), the same for every --jobs.
fresh() { # OUT command...
  local out=$1
  shift
  rm -f "$out"
  seconds "$@"
}
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'; }
# The batch's runs alone on 1 and on 8 threads (tav-bench BM_BatchRunsOnThreads) on the data in
# DIR, as JSON into OUT; nothing when tav-bench was not built. scripts/threads_ceiling.py reads
# the rounds' files.
threads_round() { # BIN DIR OUT
  [ -x "$1/tav-bench" ] || return 0
  TAV_BENCH_DIR="$2" "$1/tav-bench" --benchmark_filter='BM_BatchRunsOnThreads' \
    --benchmark_min_time=0.1 --benchmark_format=json >"$3" 2>/dev/null
}
