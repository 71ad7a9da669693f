"""predict_grid: every cell as tav map predicts it (the same rasters given to both), and the
arrays it refuses."""

import json
import os
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import tavsuite
from conftest import BIN, SAMPLE, has_tav_map

gdal = pytest.importorskip("osgeo.gdal")
osr = pytest.importorskip("osgeo.osr")
gdal.UseExceptions()

needs_map = pytest.mark.skipif(not has_tav_map(), reason="tav-map was not built (no GDAL)")

# Cell centres from 61.0 down by halves of a degree: 60.5 and 59.5 round to 60 (halves to even),
# 61.0 lies beyond CLIMATE's 60 degrees.
LAT0, DLAT = 61.25, 0.5


def random_items(climate, h, w, rng, daylength):
    """The climate's twelve periods in every cell, moved about at random; some cells hold exact
    halves, nodata, or values a climate file cannot hold."""
    items = {}
    for name in tavsuite.ITEMS:
        if name == "daylength" and not daylength:
            continue
        base = np.asarray(climate.items[name], dtype=np.float64)[:, None, None]
        a = np.broadcast_to(base, (12, h, w)).copy()
        if name in ("rain", "evap", "irrig", "wind", "wind_max"):
            a = np.maximum(0, a * rng.uniform(0.3, 1.7, a.shape))
        elif name in ("tmax", "tmin", "tlow"):
            a = a + rng.uniform(-5, 5, a.shape)
        elif name == "solar":
            a = a * rng.uniform(0.8, 1.2, a.shape)
        elif name == "daylength":
            a = np.clip(a + rng.uniform(-1, 1, a.shape), 0, 24)
        elif name == "flood":
            a = rng.choice([0.0, 0.0, 0.4, 0.5, 1.0], a.shape)
        if name in ("rain", "tmax"):
            a[:, 0, 1:4] = np.floor(a[:, 0, 1:4]) + 0.5  # halves go to the even neighbour
        items[name] = a.astype(np.float32)
    items["rain"][5, 1, 2] = np.nan  # nodata in one period makes the cell nodata
    items["tmin"][:, 2, 3] = np.nan
    items["flood"][3, 3, 1] = 1.5  # a flooding value CLIMATE refuses
    items["evap"][7, 4, 4] = 40000  # beyond the whole numbers of a climate file
    if daylength:
        items["daylength"][2, 1, 0] = 12.3456  # cut to the six characters of a field
    return items


def run_map(folder, items, kind, start, plant, soil):
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4326)
    _, h, w = next(iter(items.values())).shape
    manifest = {"kind": kind, "start": start, "items": {}}
    for name, a in items.items():
        ds = gdal.GetDriverByName("GTiff").Create(os.path.join(folder, f"{name}.tif"), w, h, 12,
                                                  gdal.GDT_Float32)
        ds.SetGeoTransform([-10.0, 0.5, 0, LAT0, 0, -DLAT])
        ds.SetProjection(srs.ExportToWkt())
        for b in range(12):
            ds.GetRasterBand(b + 1).WriteArray(a[b])
        ds = None
        manifest["items"][name] = f"{name}.tif"
    with open(os.path.join(folder, "grid.json"), "w") as f:
        json.dump(manifest, f)
    subprocess.run([os.path.join(BIN, "tav-map"), "--plant", plant, "--soil", soil, "--grid",
                    os.path.join(folder, "grid.json"), "-o", os.path.join(folder, "out"),
                    "--jobs", "2", "--quiet"], check=True, capture_output=True)
    name = os.path.splitext(os.path.basename(plant))[0]
    bands = gdal.Open(os.path.join(folder, "out", name + ".tif")).ReadAsArray()
    return np.where(bands == -9999, np.nan, bands)


def assert_same_as_map(out, bands):
    np.testing.assert_array_equal(out["lgs"], bands[0:12])
    np.testing.assert_array_equal(out["ovlr"], bands[12:24])
    np.testing.assert_array_equal(out["best_start"], bands[24])
    np.testing.assert_array_equal(out["best_ovlr"], bands[25])
    assert len(bands) == 28  # the sowing window's size and mask follow the best OVLR
    np.testing.assert_array_equal(out["window_size"], bands[26])
    np.testing.assert_array_equal(out["window_mask"], bands[27])
    assert_window_of_seasons(out)


def assert_window_of_seasons(out):
    """The sowing window: every start whose season (LGS neither 88 nor 99) has the best OVLR."""
    lgs, ovlr = out["lgs"], out["ovlr"]
    _, h, w = lgs.shape
    for y in range(h):
        for x in range(w):
            if np.isnan(out["best_ovlr"][y, x]):
                assert np.isnan(out["window_size"][y, x]) and np.isnan(out["window_mask"][y, x])
                continue
            seasons = [s for s in range(12) if lgs[s, y, x] not in (88, 99)
                       and not np.isnan(lgs[s, y, x])]
            best = min((ovlr[s, y, x] for s in seasons), default=None)
            starts = [s for s in seasons if ovlr[s, y, x] == best]
            assert out["window_size"][y, x] == len(starts)
            assert out["window_mask"][y, x] == sum(1 << s for s in starts)
            if starts:
                assert out["best_ovlr"][y, x] == best


# Every kind, with starts that wrap around the year.
CASES = [
    (1, 3, "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL"),
    (2, 1, "CLIMATES/MONTHS/AVERAGE/NIAMEY.CMV", "PLANTS/GENERAL/SORGHUM.PLT", "SOILS/SAND.SOL"),
    (3, 30, "CLIMATES/TENDAYS/ACTUAL/DESMOINE.CTL", "PLANTS/GENERAL/SOYBEAN.PLT",
     "SOILS/DEEPLOAM.SOL"),
    (4, 1, "CLIMATES/TENDAYS/AVERAGE/KUALALUM.CTV", "PLANTS/GENERAL/SOYBEAN.PLT",
     "SOILS/DEEPLOAM.SOL"),
    (5, 50, "CLIMATES/WEEKS/ACTUAL/KUALALUM.CWL", "PLANTS/GENERAL/SOYBEAN.PLT",
     "SOILS/FERRAL.SOL"),
    (6, 10, "CLIMATES/WEEKS/AVERAGE/OXFORD.CWV", "PLANTS/GENERAL/LETTUCE.PLT",
     "SOILS/HEAVYCLY.SOL"),
]


@needs_map
@pytest.mark.parametrize("daylength", [True, False], ids=["daylength", "latitude"])
@pytest.mark.parametrize("kind,start,climate,plant,soil", CASES)
def test_every_cell_equals_tav_map(sample, kind, start, climate, plant, soil, daylength):
    rng = np.random.default_rng(kind * 10 + daylength)
    h, w = 7, 6
    items = random_items(tavsuite.read_climate(climate), h, w, rng, daylength)
    bands = run_map(str(sample), items, kind, start, plant, soil)
    latitude = None if daylength else LAT0 - DLAT * (np.arange(h) + 0.5)
    p, s = tavsuite.read_plant(plant), tavsuite.read_soil(soil)
    with pytest.warns(tavsuite.GridWarning) as caught:
        out = tavsuite.predict_grid(items, p, s, kind, start=start, latitude=latitude, jobs=3)
    assert_same_as_map(out, bands)
    for name in ("lgs", "ovlr", "best_start", "best_ovlr"):
        assert out[name].dtype == np.float32
    assert np.isnan(out["best_ovlr"][1, 2]) and np.isnan(out["lgs"][:, 2, 3]).all()
    # Most cells have a season, so the seasons themselves are compared, not codes alone.
    assert (out["best_start"] > 0).sum() > h * w / 3
    texts = " ".join(str(c.message) for c in caught)
    assert '"flood"' in texts and '"evap"' in texts
    if not daylength:
        assert np.isnan(out["best_ovlr"][0]).all()  # beyond 60 degrees
        assert "beyond 60 degrees" in texts
        # One latitude per cell is the same as one per row.
        lat2 = np.repeat(latitude[:, None], w, axis=1)
        with pytest.warns(tavsuite.GridWarning):
            again = tavsuite.predict_grid(items, p, s, kind, start=start, latitude=lat2)
        assert_same_as_map(again, bands)


@needs_map
def test_a_soil_that_stops_the_run_has_no_seasons(sample):
    rng = np.random.default_rng(5)
    items = random_items(tavsuite.read_climate("CLIMATES/MONTHS/AVERAGE/OXFORD.CMV"), 5, 5, rng,
                         True)
    for name in items:
        items[name] = np.nan_to_num(items[name], nan=1.0)
        items[name] = np.clip(items[name], 0, 1) if name == "flood" else items[name]
    items["evap"] = np.minimum(items["evap"], 300)
    bands = run_map(str(sample), items, 2, 1, "PLANTS/GENERAL/MAIZE.PLT", "SOILS/NOHORIZ.SOL")
    with pytest.warns(tavsuite.GridWarning, match="NOHORIZ.SOL stops the run"):
        out = tavsuite.predict_grid(items, tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
                                    tavsuite.read_soil("SOILS/NOHORIZ.SOL"), 2)
    assert_same_as_map(out, bands)
    assert np.isnan(out["lgs"]).all() and (out["best_start"] == 0).all()
    assert (out["best_ovlr"] == 9).all()


def test_float64_and_whole_number_arrays_give_the_same_cells(sample):
    rng = np.random.default_rng(1)
    items = random_items(tavsuite.read_climate("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"), 5, 5, rng,
                         True)
    args = (tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
            tavsuite.read_soil("SOILS/DEEPLOAM.SOL"), 2)
    with pytest.warns(tavsuite.GridWarning):
        single = tavsuite.predict_grid(items, *args)
        double = tavsuite.predict_grid({k: v.astype(np.float64) for k, v in items.items()}, *args)
        strided = tavsuite.predict_grid({k: np.asfortranarray(v) for k, v in items.items()}, *args)
    for name in single:
        np.testing.assert_array_equal(single[name], double[name])
        np.testing.assert_array_equal(single[name], strided[name])
    whole = {k: np.nan_to_num(np.round(v), nan=0).astype(np.int16) for k, v in items.items()
             if k != "daylength"}
    whole["flood"] = np.zeros_like(whole["flood"])
    whole["evap"] = np.minimum(whole["evap"], 300)
    as_float = {k: v.astype(np.float32) for k, v in whole.items()}
    lat = np.linspace(40, 45, 5)
    np.testing.assert_array_equal(tavsuite.predict_grid(whole, *args, latitude=lat)["ovlr"],
                                  tavsuite.predict_grid(as_float, *args, latitude=lat)["ovlr"])


def good_items(h=3, w=4):
    c = tavsuite.read_climate(os.path.join(SAMPLE, "CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV"))
    return {n: np.broadcast_to(np.float32(c.items[n])[:, None, None], (12, h, w)).copy()
            for n in tavsuite.ITEMS}


def changed(**changes):
    items = good_items()
    for k, v in changes.items():
        if v is None:
            del items[k]
        else:
            items[k] = v
    return items


BAD = [
    (changed(rain=np.zeros((11, 3, 4), np.float32)), {}, ValueError, r"shape \(11, 3, 4\)"),
    (changed(rain=np.zeros((12, 3), np.float32)), {}, ValueError, "not \\(12, H, W\\)"),
    (changed(tmax=np.zeros((12, 3, 5), np.float32)), {}, ValueError, "3 x 5 cells"),
    (changed(rain=np.full((12, 3, 4), "1")), {}, TypeError, "dtype"),
    (changed(rain=np.zeros((12, 3, 4), np.complex64)), {}, TypeError, "dtype"),
    (changed(solar=None), {}, ValueError, '"solar" is missing'),
    (changed(daylength=None), {}, ValueError, "latitude must be given"),
    (changed(rainfall=np.zeros((12, 3, 4))), {}, ValueError, 'unknown item "rainfall"'),
    (changed(daylength=None), {"latitude": np.zeros(4)}, ValueError, "one value per row"),
    (good_items(), {"kind": 7}, ValueError, "not a climate kind"),
    (good_items(), {"kind": 3, "start": 37}, ValueError, "not a period of kind 3"),
    (good_items(), {"kind": 2, "start": 2}, ValueError, "always starts in period 1"),
    (good_items(), {"jobs": 0}, ValueError, "jobs"),
    ({}, {}, ValueError, "no items"),
]


@pytest.mark.parametrize("items,kwargs,error,match", BAD)
def test_bad_arrays_and_values_are_refused(sample, items, kwargs, error, match):
    args = {"kind": 2, **kwargs}
    with pytest.raises(error, match=match):
        tavsuite.predict_grid(items, tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
                              tavsuite.read_soil("SOILS/DEEPLOAM.SOL"), **args)


def test_a_perennial_plant_is_refused_as_tav_map_refuses_it(sample):
    with pytest.raises(ValueError, match=r"OILPALM.PLT: a perennial plant \(SUMDU 9999\)"):
        tavsuite.predict_grid(good_items(), tavsuite.read_plant("PLANTS/GENERAL/OILPALM.PLT"),
                              tavsuite.read_soil("SOILS/DEEPLOAM.SOL"), 2)


def test_the_gil_is_released_while_a_grid_runs(sample):
    items = good_items(200, 100)
    plant = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    soil = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    # A second thread counts whenever it gets the GIL. Python is told not to take the GIL from
    # this thread on its own, so the count goes on only while this thread gives it up: during a
    # grid that releases it, and never during one that holds it.
    counter = [0]
    done = threading.Event()

    def count():
        while not done.is_set():
            counter[0] += 1
            time.sleep(0)  # gives the GIL back at once

    interval = sys.getswitchinterval()
    sys.setswitchinterval(60)
    try:
        t = threading.Thread(target=count)
        t.start()
        before = counter[0]
        out = tavsuite.predict_grid(items, plant, soil, 2, jobs=1)
        during = counter[0] - before
        done.set()
        t.join()
    finally:
        sys.setswitchinterval(interval)
    assert during > 100, "the second thread made no progress while the grid ran"
    assert not np.isnan(out["best_ovlr"]).any()


def test_ctrl_c_stops_a_long_grid_and_the_module_works_on(sample):
    import _thread

    items = good_items(400, 400)
    plant = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    soil = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    calling = threading.Event()

    def interrupt():
        calling.wait()
        time.sleep(0.2)
        _thread.interrupt_main()

    threading.Thread(target=interrupt).start()
    with pytest.raises(KeyboardInterrupt) as e:
        calling.set()
        tavsuite.predict_grid(items, plant, soil, 2, jobs=1)
    # Raised by the native call itself, not between two lines of Python.
    assert "_tavsuite.predict_grid" in str(e.traceback[-1].statement)
    small = good_items()
    assert not np.isnan(tavsuite.predict_grid(small, plant, soil, 2)["lgs"]).any()
