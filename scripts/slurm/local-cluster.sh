#!/usr/bin/env bash
# A Slurm cluster of one node on this machine, for trying the array scripts and for the tests.
#
#   local-cluster.sh start DIR   start munged, slurmctld and slurmd with their files in DIR
#   local-cluster.sh stop DIR    cancel the cluster's jobs and stop the daemons started in DIR
#
# After start, `export SLURM_CONF=DIR/slurm.conf` makes sbatch, squeue and scancel talk to it.
# Needs root and Debian's slurm-wlm and munge. munged runs as the munge user with its socket in
# /run/munge (a socket of its own, so a munged already running there is left alone); slurmctld and
# slurmd run as root (SlurmUser=root). State, spool, logs, pid files and the munge key all live in
# DIR, on free ports, so several such clusters can run side by side and nothing in /etc changes.
set -euo pipefail

die() {
  echo "local-cluster: $*" >&2
  exit 1
}

[ $# -eq 2 ] || die "usage: local-cluster.sh start|stop DIR"
action="$1"
mkdir -p "$2"
dir="$(cd "$2" && pwd)"
conf="$dir/slurm.conf"

# A TCP port no socket of this machine uses (from /proc/net/tcp and tcp6, so iproute2 is not needed).
port_in_use() {
  local hex table tables=()
  hex="$(printf '%04X' "$1")"
  for table in /proc/net/tcp /proc/net/tcp6; do [ -r "$table" ] && tables+=("$table"); done
  awk -v hex="$hex" 'FNR > 1 { split($2, address, ":"); if (address[2] == hex) found = 1 }
    END { exit !found }' "${tables[@]}"
}

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if ! port_in_use "$port"; then
      echo "$port"
      return
    fi
  done
  die "no free TCP port found"
}

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"
  shift
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# A failed start stops whatever it had started before saying why. The stop runs in a subshell:
# its own die (nothing to stop yet) must not end the script before the reason is told.
fail() {
  (stop) >/dev/null 2>&1 || true
  die "$@"
}

# True when the pid file names a live process of that program (a stale file after a reboot may
# name someone else's process).
pid_alive() {
  local pid
  [ -s "$1" ] || return 1
  pid="$(cat "$1")"
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$(basename "$1" .pid)" ]
}

node_idle() { sinfo -h -N -o '%T' | grep -qx idle; }

queue_empty() { [ -z "$(squeue -h -o %i)" ]; }

pid_gone() { ! kill -0 "$1" 2>/dev/null; }

start() {
  [ "$(id -u)" = 0 ] || die "must run as root (slurmd and munged need it)"
  for cmd in munged mungekey slurmctld slurmd sbatch sinfo runuser; do
    command -v "$cmd" >/dev/null || die "$cmd not found (install slurm-wlm and munge)"
  done
  [ ! -e "$dir/munge.socket.path" ] || die "$dir already holds a cluster (stop it first)"
  chmod 0755 "$dir"
  local host cpus ctld_port slurmd_port sock
  host="$(hostname -s)"
  cpus="$(nproc)"

  # munged refuses files that others could change: its own folder, owned by munge.
  install -d -o munge -g munge -m 0755 /run/munge
  runuser -u munge -- test -x "$dir" ||
    fail "the munge user cannot reach $dir (each folder above it must be searchable by others)"
  install -d -o munge -g munge -m 0700 "$dir/munge"
  sock="$(mktemp -u /run/munge/local-cluster.XXXXXX).socket"
  echo "$sock" >"$dir/munge.socket.path"
  runuser -u munge -- mungekey --create --keyfile="$dir/munge/munge.key" || fail "mungekey failed"
  runuser -u munge -- munged --socket="$sock" --key-file="$dir/munge/munge.key" \
    --pid-file="$dir/munge/munged.pid" --seed-file="$dir/munge/munged.seed" \
    --log-file="$dir/munge/munged.log" || fail "munged did not start (see $dir/munge/munged.log)"
  wait_for 10 test -S "$sock" || fail "munged did not start (see $dir/munge/munged.log)"
  munge -n -S "$sock" | unmunge -S "$sock" >/dev/null || fail "munge credentials do not round-trip"

  mkdir -p "$dir/state" "$dir/spool"
  : >"$dir/plugstack.conf"
  ctld_port="$(free_port)"
  slurmd_port="$(free_port)"
  while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port="$(free_port)"; done
  cat >"$conf" <<EOF
ClusterName=localtest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$sock
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
PlugStackConfig=$dir/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
KillWait=5
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
  export SLURM_CONF="$conf"
  slurmctld -c || fail "slurmctld did not start (see $dir/slurmctld.log)"
  wait_for 20 scontrol ping || fail "slurmctld does not answer (see $dir/slurmctld.log)"
  slurmd -N "$host" || fail "slurmd did not start (see $dir/slurmd.log)"
  wait_for 30 node_idle || fail "the node did not come up idle (see $dir/slurmd.log)"
  echo "cluster up: export SLURM_CONF=$conf"
}

# Stops the daemons whose pid files are given, all at once, waiting for each to end; SIGKILL for
# one still there after 10 seconds.
stop_daemons() {
  local file pids=()
  for file in "$@"; do
    if pid_alive "$file"; then
      pids+=("$(cat "$file")")
      kill "${pids[-1]}" 2>/dev/null || true
    fi
  done
  local pid
  for pid in "${pids[@]}"; do
    wait_for 10 pid_gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
}

stop() {
  [ -e "$dir/munge.socket.path" ] || die "$dir holds no cluster"
  export SLURM_CONF="$conf"
  if [ -e "$conf" ] && pid_alive "$dir/slurmctld.pid"; then
    scancel --quiet --full --user=root 2>/dev/null || true
    wait_for 20 queue_empty || true
  fi
  stop_daemons "$dir/slurmd.pid" "$dir/slurmctld.pid" "$dir/munge/munged.pid"
  if [ -s "$dir/munge.socket.path" ]; then
    local sock
    sock="$(cat "$dir/munge.socket.path")"
    rm -f "$sock" "$sock.lock"
  fi
  rm -f "$conf" "$dir/munge.socket.path"
}

case "$action" in
start) start ;;
stop) stop ;;
*) die "usage: local-cluster.sh start|stop DIR" ;;
esac
