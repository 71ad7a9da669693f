#!/usr/bin/python3
"""Measures the Python module tavsuite against the programs it shares its engine with:

- predict_grid's cells per second against tav map's on the same synthetic grid (the one of
  scripts/bench_map.sh: W x H cells of Des Moines' monthly averages varied from cell to cell,
  maize on deep loam) and the same number of threads; the grid's values are equal cell for cell;
- predict's calls per second from Python (parsed files, the sample's runs in turn) against
  tav-bench's BM_Predict rate, and predict_json's (the same runs as the JSON text).

    scripts/bench_python.py [BUILD_DIR] [W] [H] [JOBS]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "build"))
width = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
height = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 4
sys.path.insert(0, os.path.join(build, "python"))

import numpy as np  # noqa: E402
from osgeo import gdal, osr  # noqa: E402

import tavsuite  # noqa: E402

gdal.UseExceptions()
NAMES = tavsuite.ITEMS


def make_grid(folder):
    """The rasters and manifest of scripts/bench_map.sh; returns the arrays by item."""
    lines = open(os.path.join(folder, "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV")).read().splitlines()
    months = {}
    for i, line in enumerate(lines):
        if line.startswith("CLIM"):
            n = int(line[4:6])
            vals = lines[i + 1]
            months[NAMES[n - 1]] = [float(vals[6 * j : 6 * j + 6] or 0) for j in range(12)]
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4326)
    rows = np.arange(height, dtype=np.float32).reshape(height, 1)
    cols = np.arange(width, dtype=np.float32).reshape(1, width)
    shift = {"rain": (rows % 50) * 4, "tmax": (cols % 11) - 5, "tmin": (cols % 11) - 5,
             "tlow": (cols % 11) - 7}
    manifest = {"kind": 2, "start": 1, "items": {}}
    arrays = {}
    for name, values in months.items():
        cube = np.empty((12, height, width), dtype=np.float32)
        for b in range(12):
            band = np.full((height, width), values[b], dtype=np.float32)
            if name in shift:
                band = band + shift[name]
            cube[b] = band
        ds = gdal.GetDriverByName("GTiff").Create(os.path.join(folder, f"{name}.tif"), width, height,
                                                  12, gdal.GDT_Float32,
                                                  ["TILED=YES", "COMPRESS=DEFLATE"])
        ds.SetGeoTransform([-100.0, 0.01, 0, 45.0, 0, -0.01])
        ds.SetProjection(srs.ExportToWkt())
        for b in range(12):
            ds.GetRasterBand(b + 1).WriteArray(cube[b])
            ds.GetRasterBand(b + 1).SetNoDataValue(-9999)
        ds = None
        manifest["items"][name] = f"{name}.tif"
        arrays[name] = cube
    json.dump(manifest, open(os.path.join(folder, "grid.json"), "w"))
    return arrays


def bench_grid(folder):
    arrays = make_grid(folder)
    cells = width * height
    start = time.perf_counter()
    subprocess.run([os.path.join(build, "bin", "tav-map"), "--plant", "PLANTS/GENERAL/MAIZE.PLT",
                    "--soil", "SOILS/DEEPLOAM.SOL", "--grid", "grid.json", "-o", "out", "--jobs",
                    str(jobs), "--quiet"], cwd=folder, check=True)
    map_rate = cells / (time.perf_counter() - start)
    plant = tavsuite.read_plant(os.path.join(folder, "PLANTS/GENERAL/MAIZE.PLT"))
    soil = tavsuite.read_soil(os.path.join(folder, "SOILS/DEEPLOAM.SOL"))
    best = None
    for _ in range(2):
        start = time.perf_counter()
        out = tavsuite.predict_grid(arrays, plant, soil, kind=2, jobs=jobs)
        t = time.perf_counter() - start
        best = t if best is None else min(best, t)
    grid_rate = cells / best
    tif = gdal.Open(os.path.join(folder, "out", "MAIZE.tif")).ReadAsArray()
    tif = np.where(tif == -9999, np.nan, tif)
    same = all(np.array_equal(tif[a:b], v, equal_nan=True) for a, b, v in
               [(0, 12, out["lgs"]), (12, 24, out["ovlr"]), (24, 25, out["best_start"][None]),
                (25, 26, out["best_ovlr"][None])])
    print(f"tav map:      {cells} cells on {jobs} jobs: {map_rate:,.0f} cells/s")
    print(f"predict_grid: {cells} cells on {jobs} jobs: {grid_rate:,.0f} cells/s "
          f"({100 * grid_rate / map_rate:.0f}% of tav map; the same values: {same})")


def bench_predict(folder):
    os.chdir(folder)
    plants = [tavsuite.read_plant(os.path.join("PLANTS/GENERAL", f))
              for f in sorted(os.listdir("PLANTS/GENERAL")) if f.endswith(".PLT")]
    soils = [tavsuite.read_soil(os.path.join("SOILS", f))
             for f in sorted(os.listdir("SOILS")) if f.endswith(".SOL")]
    climates = [tavsuite.read_climate(os.path.join("CLIMATES/MONTHS/ACTUAL", f))
                for f in sorted(os.listdir("CLIMATES/MONTHS/ACTUAL")) if f.endswith(".CML")]
    runs = [(p, s, c) for p in plants for s in soils for c in climates]

    def made(run):  # the runs that reach their seasons, as BM_Predict takes them
        try:
            d = tavsuite.predict(*run)
        except tavsuite.TavError:
            return False
        return d["stop"] is None and not d["perennial"]

    runs = [r for r in runs if made(r)]

    def rate_of(call):
        calls = 0
        start = time.perf_counter()
        while time.perf_counter() - start < 2:
            for p, s, c in runs:
                call(p, s, c)
            calls += len(runs)
        return calls / (time.perf_counter() - start)

    rate = rate_of(tavsuite.predict)
    json_rate = rate_of(lambda p, s, c: tavsuite._tavsuite.predict_json(p, s, c, None))
    bench = os.path.join(build, "bin", "tav-bench")
    line = f"predict:      {rate:,.0f} calls/s from Python ({len(runs)} runs in turn)"
    if os.access(bench, os.X_OK):
        out = subprocess.run([bench, "--benchmark_filter=BM_Predict$", "--benchmark_format=json"],
                             cwd=os.path.join(here, "sample"), check=True, capture_output=True,
                             text=True).stdout
        bm = json.loads(out)["benchmarks"][0]["items_per_second"]
        line += f"; BM_Predict {bm:,.0f}/s: {100 * rate / bm:.0f}%"
    print(line)
    print(f"predict_json: {json_rate:,.0f} calls/s from Python (the JSON text of the same runs)")


work = tempfile.mkdtemp()
try:
    shutil.copytree(os.path.join(here, "sample"), work, dirs_exist_ok=True)
    bench_grid(work)
    bench_predict(work)
finally:
    os.chdir(here)
    shutil.rmtree(work)
