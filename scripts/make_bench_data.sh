#!/usr/bin/env bash
# Makes a working directory for the batch benchmarks: 30 plant, 30 soil and 30 monthly actual
# climate files (copies of the sample's, under names of their own), the run list of every
# combination (27,000 runs, in the order MULTITAV writes them) and the context MULTITAV hands to
# TAV for a LASTLINES batch to BATCH.OUT.
# Usage: scripts/make_bench_data.sh DIR [PLANTS [SOILS [CLIMATES]]]   (counts, default 30 each)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"
np="${2:-30}"
ns="${3:-$np}"
nc="${4:-$ns}"
rm -rf "$dir"
mkdir -p "$dir"
cp -r "$here/sample/." "$dir/"
cd "$dir"
plants=(LETTUCE MAIZE POTATO SORGHUM SOYBEAN WHEAT)
soils=(DEEPLOAM FERRAL HEAVYCLY SAND STONYSLP HARDPAN)
climates=(DESMOINE KUALALUM NIAMEY OXFORD)
names_p=() names_s=() names_c=()
for ((i = 1; i <= np; i++)); do
  n=$(printf '%02d' "$i")
  cp "PLANTS/GENERAL/${plants[$(((i - 1) % ${#plants[@]}))]}.PLT" "PLANTS/GENERAL/BP$n.PLT"
  names_p+=("BP$n.PLT")
done
for ((i = 1; i <= ns; i++)); do
  n=$(printf '%02d' "$i")
  cp "SOILS/${soils[$(((i - 1) % ${#soils[@]}))]}.SOL" "SOILS/BS$n.SOL"
  names_s+=("BS$n.SOL")
done
for ((i = 1; i <= nc; i++)); do
  n=$(printf '%02d' "$i")
  cp "CLIMATES/MONTHS/ACTUAL/${climates[$(((i - 1) % ${#climates[@]}))]}.CML" \
    "CLIMATES/MONTHS/ACTUAL/BC$n.CML"
  names_c+=("BC$n.CML")
done
for p in "${names_p[@]}"; do
  for s in "${names_s[@]}"; do
    for c in "${names_c[@]}"; do
      printf '%-14s%-14s%s\r\n' "$p" "$s" "$c"
    done
  done
done >MULTFILE.TMP
cat >START.CTX <<'CTX'
climateKind=1
criticalPhase=0
climateDataKind="ACTUAL"
outputToFile="y"
phaseReturn=999
permanentOutputFile="BATCH.OUT"
batchFlag="Y"
periodDirectory="MONTHS"
periodLabel=" "
phaseCount=0
reportMode="LASTLINES"
reportFile="TAV.OUT"
plantDirectory="PLANTS/GENERAL/"
daysPerPeriod=30
periodHeadings=none
CTX
