#!/usr/bin/env bash
# Fills a seed corpus for one fuzz target from the sample and test files of the same format.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="$1"
dest="$2"
copy() { { find "$@" -type f 2>/dev/null || true; } | head -200 | while read -r f; do cp "$f" "$dest/$(echo "$f" | md5sum | cut -c1-16)"; done; }
case "$name" in
  catalogue_fuzz) copy "$here/sample" "$here/tests/fixtures" -name '*.NAM' ;;
  context_fuzz) copy "$here/tests/fixtures" -name '*.CTX' ;;
  plant_fuzz) copy "$here/sample/PLANTS" "$here/tests/fixtures" -name '*.PLT' ;;
  soil_fuzz) copy "$here/sample/SOILS" "$here/tests/fixtures" -name '*.SOL' ;;
  climate_file_fuzz) copy "$here/sample/CLIMATES" "$here/tests/fixtures" -name '*.C[MTW][LV]' ;;
  run_list_fuzz)
    copy "$here/tests/fixtures" -name 'MULTFILE.TMP'
    # Lists of the sample files that the target runs: to the end, with a missing name, short
    # lines, LF line ends, and more lines than are run.
    printf 'WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\n' > "$dest/sample-one"
    printf 'WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\nMAIZE.PLT     NOHORIZ.SOL   NIAMEY.CML\r\n' > "$dest/sample-two"
    printf 'WHEAT.PLT     HARDPAN.SOL   DESMOINE.CML\nPOTATO.PLT    SAND.SOL      MISSING.CML\n' > "$dest/sample-lf"
    printf 'WHEAT.PLT\r\n\r\nMAIZE.PLT     DEEPLOAM.SOL\r\n' > "$dest/sample-short"
    for i in 1 2 3 4 5 6 7 8; do printf 'SOYBEAN.PLT   FERRAL.SOL    KUALALUM.CML\r\n'; done > "$dest/sample-long"
    ;;
  cli_run_list_fuzz)
    copy "$here/tests/fixtures" -name 'MULTFILE.TMP'
    printf 'WHEAT.PLT     DEEPLOAM.SOL  OXFORD.CML\r\nMAIZE.PLT     NOHORIZ.SOL   NIAMEY.CML\r\n' > "$dest/two"
    printf 'WHEAT.PLT     HARDPAN.SOL   DESMOINE.CML\nPOTATO.PLT    SAND.SOL\rWHEAT.PLT\n\n' > "$dest/mixed-ends"
    ;;
  phase_dat_fuzz) copy "$here/tests/fixtures" -name 'PHASE.DAT' ;;
  climate_table_fuzz)
    copy "$here/sample/CLIMATES/TENDAYS" -name '*.CTV'
    # One station of the sample table (its header and twelve rows), and the whole table.
    head -13 "$here/sample/stations.csv" > "$dest/station"
    cp "$here/sample/stations.csv" "$dest/stations"
    ;;
  map_inputs_fuzz)
    # The first byte picks the reader: even (J) for the manifest, odd (S) for the soil table.
    { printf 'J'; cat "$here/sample/GRIDS/SYNTHETIC/grid.json"; } > "$dest/manifest"
    { printf 'J'; printf '{"kind":3,"start":30,"items":{"rain":{"path":"r.tif","scale":0.1}}}'; } > "$dest/manifest-short"
    { printf 'S'; cat "$here/sample/GRIDS/SYNTHETIC/soils.csv"; } > "$dest/soils"
    ;;
esac
# Never start from an empty corpus.
[ -n "$(ls -A "$dest")" ] || printf 'x\n' > "$dest/empty"
