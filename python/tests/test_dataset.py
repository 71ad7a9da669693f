"""predict_dataset: predict_grid over an xarray Dataset, equal to tav map on the sample grid."""

import os
import subprocess
import warnings

import numpy as np
import pytest

import tavsuite
from conftest import BIN, has_tav_map

xr = pytest.importorskip("xarray")
gdal = pytest.importorskip("osgeo.gdal")
gdal.UseExceptions()

SCALES = {"solar": 0.1}


def sample_grid(period="month", ydim="lat", xdim="lon"):
    variables = {}
    for name in ("rain", "evap", "irrig", "flood", "solar", "tmax", "tmin", "tlow", "wind",
                 "wind_max"):
        r = gdal.Open(f"GRIDS/SYNTHETIC/{name}.tif")
        x0, dx, _, y0, _, dy = r.GetGeoTransform()
        a = r.ReadAsArray().astype(np.float64) * SCALES.get(name, 1) + 0
        variables[name] = ((period, ydim, xdim), a)
    lat = y0 + dy * (np.arange(r.RasterYSize) + 0.5)
    lon = x0 + dx * (np.arange(r.RasterXSize) + 0.5)
    return xr.Dataset(variables, coords={period: np.arange(1, 13), ydim: lat, xdim: lon},
                      attrs={"kind": np.int32(2), "start": np.int32(1)})  # as NetCDF gives them


@pytest.mark.skipif(not has_tav_map(), reason="tav-map was not built (no GDAL)")
def test_the_sample_grid_equals_tav_map_and_goes_to_netcdf(sample):
    subprocess.run([os.path.join(BIN, "tav-map"), "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil",
                    "SOILS/DEEPLOAM.SOL", "--grid", "GRIDS/SYNTHETIC/grid.json", "-o", "maps",
                    "--quiet"], check=True)
    bands = gdal.Open("maps/MAIZE.tif").ReadAsArray()
    bands = np.where(bands == -9999, np.nan, bands)
    maize = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    loam = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    ds = sample_grid()
    m = tavsuite.predict_dataset(ds, maize, loam, jobs=2)
    np.testing.assert_array_equal(m.lgs.values, bands[0:12])
    np.testing.assert_array_equal(m.ovlr.values, bands[12:24])
    np.testing.assert_array_equal(m.best_start.values, bands[24])
    np.testing.assert_array_equal(m.best_ovlr.values, bands[25])
    assert m.lgs.dims == ("start", "lat", "lon") and m.best_ovlr.dims == ("lat", "lon")
    np.testing.assert_array_equal(m.lat, ds.lat)
    assert list(m.start.values) == list(range(1, 13))
    assert m.best_ovlr.attrs["flag_meanings"].split()[0] == "high_0"
    assert m.attrs["plant"] == "MAIZE.PLT" and m.attrs["climate_kind"] == 2
    m.to_netcdf("maize.nc")
    with xr.open_dataset("maize.nc") as back:
        xr.testing.assert_identical(back.load(), m)


def test_other_names_orders_and_latitudes_give_the_same_map(sample):
    maize = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    loam = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    ref = tavsuite.predict_dataset(sample_grid(), maize, loam)
    # A "period" dimension, (y, x) dimensions in another order, and a 2-D lat coordinate.
    ds = sample_grid("period", "y", "x")
    lat2 = np.repeat(ds.y.values[:, None], ds.sizes["x"], axis=1)
    ds = ds.assign_coords(lat=(("y", "x"), lat2)).transpose("x", "period", "y")
    other = tavsuite.predict_dataset(ds, maize, loam)
    np.testing.assert_array_equal(other.best_ovlr.transpose("y", "x").values, ref.best_ovlr.values)
    np.testing.assert_array_equal(other.lgs.transpose("start", "y", "x").values, ref.lgs.values)
    # Kind and start from the arguments over the attributes: start 4 moves the period of the year.
    ds = sample_grid().assign_attrs(kind=np.int64(1))
    shifted = tavsuite.predict_dataset(ds, maize, loam, kind="CML", start=4)
    assert list(shifted.start.values) == [4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3]


@pytest.mark.parametrize("change,error,match", [
    (lambda ds: ds.rename(month="time"), ValueError, '"month" or "period"'),
    (lambda ds: ds.drop_vars("lat"), ValueError, '"lat" coordinate'),
    (lambda ds: ds[["lat"]], ValueError, "none of the climate items"),
    (lambda ds: ds.drop_vars("solar"), ValueError, '"solar" is missing'),
    (lambda ds: ds.rain, TypeError, "Dataset"),
])
def test_a_dataset_it_cannot_use_is_refused(sample, change, error, match):
    ds = change(sample_grid())
    with pytest.raises(error, match=match):
        tavsuite.predict_dataset(ds, tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
                                 tavsuite.read_soil("SOILS/DEEPLOAM.SOL"))


@pytest.mark.skipif(not has_tav_map(), reason="tav-map was not built (no GDAL)")
@pytest.mark.parametrize("classes,third", [((1, 2, 3), "HEAVYCLY.SOL"), ((1, 3), "HEAVYCLY.SOL"),
                                           ((1, 2, 3), "NOHORIZ.SOL")])
def test_soils_by_class_equal_tav_maps_soil_grid(sample, classes, third):
    # The sample's soil table, or a part of it: cells of a class it lacks are nodata. A soil
    # without horizons stops the run in the cells of its class, beside cells with seasons.
    files = {1: "DEEPLOAM.SOL", 2: "SAND.SOL", 3: third}
    with open("table.csv", "w") as f:
        f.write("class,soil\n" + "".join(f"{c},SOILS/{files[c]}\n" for c in classes))
    done = subprocess.run([os.path.join(BIN, "tav-map"), "--plant", "PLANTS/GENERAL/MAIZE.PLT",
                           "--soil-grid", "GRIDS/SYNTHETIC/soil.tif", "--soil-table", "table.csv",
                           "--grid", "GRIDS/SYNTHETIC/grid.json", "-o", "maps", "--quiet"],
                          capture_output=True, text=True)
    assert done.returncode == (0 if len(classes) == 3 else 1)
    bands = gdal.Open("maps/MAIZE.tif").ReadAsArray()
    bands = np.where(bands == -9999, np.nan, bands)
    ds = sample_grid()
    ds["soil_class"] = (("lat", "lon"), gdal.Open("GRIDS/SYNTHETIC/soil.tif").ReadAsArray())
    soils = {c: tavsuite.read_soil(f"SOILS/{files[c]}") for c in classes}
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        m = tavsuite.predict_dataset(ds, tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"), soils)
    np.testing.assert_array_equal(m.lgs.values, bands[0:12])
    np.testing.assert_array_equal(m.ovlr.values, bands[12:24])
    np.testing.assert_array_equal(m.best_start.values, bands[24])
    np.testing.assert_array_equal(m.best_ovlr.values, bands[25])
    np.testing.assert_array_equal(m.window_size.values, bands[26])
    np.testing.assert_array_equal(m.window_mask.values, bands[27])
    if third == "NOHORIZ.SOL":
        stopped = ds.soil_class.values == 3
        assert stopped.any() and (m.window_size.values[stopped] == 0).all()
        assert (m.window_mask.values[stopped] == 0).all()
        assert (m.window_size.values[~stopped & ~np.isnan(m.best_ovlr.values)] > 0).any()
    texts = [str(w.message) for w in caught if issubclass(w.category, tavsuite.GridWarning)]
    if len(classes) == 2:
        assert any("soil class that the soil table does not name (2)" in t for t in texts)
        assert np.isnan(m.best_ovlr.values[ds.soil_class.values == 2]).all()
    assert len(np.unique(m.best_ovlr.values[~np.isnan(m.best_ovlr.values)])) > 1


@pytest.mark.parametrize("soil,classes,error,match", [
    ({1.5: None}, np.ones((37, 48)), TypeError, "read_soil"),
    ("loam", None, TypeError, "soil must be"),
    ({}, np.ones((37, 48)), ValueError, "empty"),
    ({1: "LOAM"}, None, ValueError, "soil_classes"),
    ({1.5: "LOAM"}, np.ones((37, 48)), ValueError, "whole number"),
    ({1: "LOAM"}, np.ones((48, 37)), ValueError, r"shape \(37, 48\)"),
    ("LOAM", np.ones((37, 48)), ValueError, "mapping"),
])
def test_bad_soils_by_class_are_refused(sample, soil, classes, error, match):
    loam = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    if soil == "LOAM":
        soil = loam
    elif isinstance(soil, dict):
        soil = {k: loam if v == "LOAM" else v for k, v in soil.items()}
    items = {n: v.values for n, v in sample_grid().data_vars.items()}
    with pytest.raises(error, match=match):
        tavsuite.predict_grid(items, tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"), soil, 2,
                              latitude=sample_grid().lat.values, soil_classes=classes)
