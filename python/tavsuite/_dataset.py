"""predict_dataset: predict_grid over an xarray Dataset, with named dimensions and attributes."""

from __future__ import annotations

import numpy as np

from . import _tavsuite

_PERIODS_PER_YEAR = {1: 12, 2: 12, 3: 36, 4: 36, 5: 52, 6: 52}
_PERIOD_UNITS = {12: "months", 36: "ten-day periods", 52: "weeks"}

# best OVLR 0 to 9 by rating class, as the map's legend and class counts name them.
_CLASS_OF_OVLR = ("high",) * 3 + ("moderate",) * 2 + ("low",) * 2 + ("nil",) * 2 + ("rapid death",)


def _period_dim(var):
    for name in ("month", "period"):
        if name in var.dims:
            return name
    raise ValueError(
        f'the variable "{var.name}" has no "month" or "period" dimension (its dimensions: '
        f"{', '.join(map(str, var.dims))})"
    )


def predict_dataset(ds, plant, soil, kind, start, jobs):
    import xarray as xr

    from . import ITEMS, predict_grid

    if not isinstance(ds, xr.Dataset):
        raise TypeError("predict_dataset takes an xarray Dataset")
    kind = _tavsuite.parse_kind(ds.attrs.get("kind", 2) if kind is None else kind)
    if start is None:
        start = int(ds.attrs.get("start", 1))
    names = [n for n in ITEMS if n in ds.data_vars]
    if not names:
        raise ValueError(f"the Dataset holds none of the climate items ({', '.join(ITEMS)})")
    first = ds[names[0]]
    period = _period_dim(first)
    spatial = [d for d in first.dims if d != period]
    if len(spatial) != 2:
        raise ValueError(
            f'the variable "{names[0]}" must have the period dimension and two spatial ones, '
            f"not {first.dims}"
        )
    ydim, xdim = spatial
    items = {}
    for n in names:
        var = ds[n]
        p = _period_dim(var)
        if set(var.dims) != {p, ydim, xdim}:
            raise ValueError(f'the variable "{n}" is on {var.dims}, not on ({p}, {ydim}, {xdim})')
        items[n] = var.transpose(p, ydim, xdim).values
    latitude = None
    if "daylength" not in items:
        if "lat" not in ds.coords and "lat" not in ds.data_vars:
            raise ValueError('without a "daylength" variable the Dataset needs a "lat" coordinate')
        lat = ds["lat"]
        if lat.dims == (ydim,):
            latitude = lat.values
        elif set(lat.dims) == {ydim, xdim}:
            latitude = lat.transpose(ydim, xdim).values
        else:
            raise ValueError(f'the "lat" coordinate is on {lat.dims}, not on ({ydim},) or ({ydim}, {xdim})')

    classes = None
    if not isinstance(soil, _tavsuite.Soil):
        if "soil_class" not in ds.data_vars:
            raise ValueError('soils by class need a "soil_class" variable (the class of each cell)')
        sc = ds["soil_class"]
        if set(sc.dims) != {ydim, xdim}:
            raise ValueError(f'the "soil_class" variable is on {sc.dims}, not on ({ydim}, {xdim})')
        classes = sc.transpose(ydim, xdim).values

    out = predict_grid(items, plant, soil, kind, start, latitude, jobs, soil_classes=classes)

    per_year = _PERIODS_PER_YEAR[kind]
    starts = np.array([(start + s - 1) % per_year + 1 for s in range(12)], dtype=np.int32)
    coords = {}
    for name, c in first.coords.items():
        if set(c.dims) <= {ydim, xdim}:
            coords[name] = c
    coords["start"] = xr.DataArray(
        starts,
        dims=("start",),
        attrs={"long_name": "starting period of the season (period of the year)",
               "units": _PERIOD_UNITS[per_year]},
    )
    ovlr_meanings = " ".join(
        f"{cls.replace(' ', '_')}_{v}" for v, cls in enumerate(_CLASS_OF_OVLR)
    )
    classes = "0-2 high, 3-4 moderate, 5-6 low, 7-8 nil, 9 rapid death (or no season: best_ovlr)"
    result = xr.Dataset(
        {
            "lgs": xr.DataArray(
                out["lgs"],
                dims=("start", ydim, xdim),
                attrs={
                    "long_name": "length of the growing season from each starting period",
                    "units": _PERIOD_UNITS[per_year],
                    "flag_values": np.array([88, 99], dtype=np.float32),
                    "flag_meanings": "ran_out_of_periods death_before_maturity",
                },
            ),
            "ovlr": xr.DataArray(
                out["ovlr"],
                dims=("start", ydim, xdim),
                attrs={
                    "long_name": "overall limitation rating of the season from each starting period",
                    "units": "1",
                    "flag_values": np.arange(10, dtype=np.float32),
                    "flag_meanings": ovlr_meanings,
                    "rating_classes": classes,
                },
            ),
            "best_start": xr.DataArray(
                out["best_start"],
                dims=(ydim, xdim),
                attrs={
                    "long_name": "best starting period (period of the year; 0 when no start gives a season)",
                    "units": _PERIOD_UNITS[per_year],
                    "flag_values": np.float32(0),
                    "flag_meanings": "no_season",
                },
            ),
            "best_ovlr": xr.DataArray(
                out["best_ovlr"],
                dims=(ydim, xdim),
                attrs={
                    "long_name": "lowest OVLR among the starts that give a season (9 when none)",
                    "units": "1",
                    "flag_values": np.arange(10, dtype=np.float32),
                    "flag_meanings": ovlr_meanings,
                    "rating_classes": classes,
                },
            ),
            "window_size": xr.DataArray(
                out["window_size"],
                dims=(ydim, xdim),
                attrs={
                    "long_name": "sowing window: the number of starts whose season reaches the best OVLR",
                    "units": "1",
                },
            ),
            "window_mask": xr.DataArray(
                out["window_mask"],
                dims=(ydim, xdim),
                attrs={
                    "long_name": "sowing window: the starts whose season reaches the best OVLR, "
                                 "start j (the column of the climate) as bit j - 1",
                    "flag_masks": np.array([1 << j for j in range(12)], dtype=np.float32),
                    "flag_meanings": " ".join(f"start_{j + 1}" for j in range(12)),
                },
            ),
        },
        coords=coords,
        attrs={
            "Conventions": "CF-1.8",
            "source": "tavsuite.predict_dataset",
            "plant": plant.name,
            "soil": soil.name if isinstance(soil, _tavsuite.Soil)
            else " ".join(f"{k}:{v.name}" for k, v in soil.items()),
            "climate_kind": np.int32(kind),
            "start": np.int32(start),
        },
    )
    return result
