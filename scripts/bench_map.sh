#!/usr/bin/env bash
# Measures tav map in cells per second: a synthetic grid of W x H cells (default 1000 x 1000, one
# million cells) whose cells hold the sample's monthly averages of Des Moines, varied from cell to
# cell, mapped for maize on deep loam with --jobs N (default 4).
#   scripts/bench_map.sh [BUILD_DIR] [W] [H] [JOBS]
# With TAV_BENCH_MAP_KEEP=DIR the map's outputs are copied to DIR (to compare builds with cmp);
# with TAV_BENCH_MAP_PIN=CORE the map runs on that core alone (taskset).
# With TAV_BENCH_MAP_YEARS=Y (1 or more) the grid is a climate record of Y years of Des Moines'
# monthly actual year, varied from year to year, mapped with --years: the rate is then of cells x
# years. TAV_BENCH_MAP_YEARS=0 maps the first year of that record alone, without --years, to
# compare with.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
width="${2:-1000}"
height="${3:-1000}"
jobs="${4:-4}"
map="$build/bin/tav-map"
[ -x "$map" ] || { echo "no $map: build the suite with GDAL first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$here/sample/." "$work/"
cd "$work"

years="${TAV_BENCH_MAP_YEARS:-}"
/usr/bin/python3 - "$width" "$height" "$years" <<'PY'
import json, os, sys
import numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
w, h = int(sys.argv[1]), int(sys.argv[2])
record = sys.argv[3] != ""
years = max(1, int(sys.argv[3])) if record else 1
# The sample file's twelve months of each item, as TAV reads them.
items = {}
source = "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML" if record else "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"
lines = open(source).read().splitlines()
names = ["rain", "evap", "irrig", "flood", "daylength", "solar", "tmax", "tmin", "tlow", "wind",
         "wind_max"]
for i, line in enumerate(lines):
    if line.startswith("CLIM"):
        n = int(line[4:6])
        vals = lines[i + 1]
        items[names[n - 1]] = [float(vals[6 * j:6 * j + 6] or 0) for j in range(12)]
srs = osr.SpatialReference()
srs.ImportFromEPSG(4326)
rows = np.arange(h, dtype=np.float32).reshape(h, 1)
cols = np.arange(w, dtype=np.float32).reshape(1, w)
shift = {"rain": (rows % 50) * 4, "tmax": (cols % 11) - 5, "tmin": (cols % 11) - 5,
         "tlow": (cols % 11) - 7}
manifest = {"kind": 1, "start": 3, "items": {}} if record else {"kind": 2, "start": 1, "items": {}}
# A record's years differ: warmer and cooler, wetter and drier by turns.
year_shift = {"tmax": lambda y: y % 5 - 2, "tmin": lambda y: y % 5 - 2, "tlow": lambda y: y % 5 - 2}
year_scale = {"rain": lambda y: 0.6 + 0.1 * (y % 8)}
# A record's rasters band-interleaved, as docs/maps.md advises for long records (PIXEL with
# TAV_BENCH_MAP_INTERLEAVE=PIXEL).
interleave = os.environ.get("TAV_BENCH_MAP_INTERLEAVE", "BAND" if record else "PIXEL")
for name, months in items.items():
    ds = gdal.GetDriverByName("GTiff").Create(f"{name}.tif", w, h, 12 * years, gdal.GDT_Float32,
                                              ["TILED=YES", "COMPRESS=DEFLATE",
                                               "INTERLEAVE=" + interleave])
    ds.SetGeoTransform([-100.0, 0.01, 0, 45.0, 0, -0.01])
    ds.SetProjection(srs.ExportToWkt())
    for b in range(12 * years):
        y = b // 12
        band = np.full((h, w), months[b % 12], dtype=np.float32)
        if name in shift:
            band = band + shift[name]
        if name in year_shift:
            band = band + year_shift[name](y)
        if name in year_scale:
            band = np.round(band * year_scale[name](y))
        ds.GetRasterBand(b + 1).WriteArray(band)
        ds.GetRasterBand(b + 1).SetNoDataValue(-9999)
    ds = None
    manifest["items"][name] = f"{name}.tif"
json.dump(manifest, open("grid.json", "w"))
PY

pin=()
[ -n "${TAV_BENCH_MAP_PIN:-}" ] && pin=(taskset -c "$TAV_BENCH_MAP_PIN")
start=$(date +%s.%N)
record=()
count=1
if [ -n "$years" ] && [ "$years" -gt 0 ]; then
  record=(--years "2001-$((2000 + years))")
  count=$years
fi
/usr/bin/time -f '%M' -o "$work/peak.txt" "${pin[@]}" "$map" --plant PLANTS/GENERAL/MAIZE.PLT \
  --soil SOILS/DEEPLOAM.SOL --grid grid.json -o out --jobs "$jobs" --quiet "${record[@]}"
end=$(date +%s.%N)
peak=$(tail -n 1 "$work/peak.txt")
if [ -n "${TAV_BENCH_MAP_KEEP:-}" ]; then
  mkdir -p "$TAV_BENCH_MAP_KEEP"
  cp -r out/. "$TAV_BENCH_MAP_KEEP/"
fi
cells=$((width * height))
what=""
[ ${#record[@]} -gt 0 ] && what=" x $count years"
awk -v c="$cells" -v y="$count" -v s="$start" -v e="$end" -v j="$jobs" -v m="$peak" -v what="$what" \
  'BEGIN { t = e - s; r = c * y / t; printf "tav map: %d cells%s in %.2f s on %d jobs: %.0f cells/s (%.2f million cells per minute), peak memory %d kB\n", c, what, t, j, r, r * 60 / 1e6, m }'
