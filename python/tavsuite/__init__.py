"""The suite's prediction engine for Python: plant, soil and climate files read once, one
prediction as the command line's JSON, batches as a pandas DataFrame, and whole grids of numpy
arrays or xarray Datasets predicted cell by cell as ``tav map`` predicts them.

>>> import tavsuite
>>> maize = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
>>> loam = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
>>> desmoines = tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
>>> tavsuite.predict(maize, loam, desmoines)["lgs"]  # doctest: +SKIP
"""

from __future__ import annotations

import csv
import io
import os
import warnings
from typing import Any, Iterable, Mapping, Optional, Sequence, Tuple, Union

import numpy as np

from . import _tavsuite
from ._tavsuite import Climate, Plant, Soil, TavError

__all__ = [
    "Plant",
    "Soil",
    "Climate",
    "TavError",
    "RunWarning",
    "GridWarning",
    "ITEMS",
    "SCHEMA_VERSION",
    "read_plant",
    "read_soil",
    "read_climate",
    "predict",
    "predict_batch",
    "predict_grid",
    "predict_dataset",
]

__version__ = "1.0.0"  # the project's version, as pyproject.toml gives it

SCHEMA_VERSION: int = _tavsuite.SCHEMA_VERSION
"""The schema version of the dicts ``predict`` returns (their ``schema`` member)."""

ITEMS = (
    "rain",
    "evap",
    "irrig",
    "flood",
    "daylength",
    "solar",
    "tmax",
    "tmin",
    "tlow",
    "wind",
    "wind_max",
)
"""The climate items by name, in the order of a climate file (items 1 to 11)."""

TavError.__doc__ = """A file that cannot be read or used.

``str(error)`` is the command line's ``FILE:LINE: reason`` (``FILE: reason`` where no line
applies); the attributes ``file``, ``line`` (None without one) and ``reason`` hold its parts."""


class RunWarning(UserWarning):
    """A run of a batch that could not be made; its rows have stop ``"error"``."""


class GridWarning(UserWarning):
    """Cells of a grid left without a prediction (NaN), by cause."""


PathLike = Union[str, "os.PathLike[str]"]
Kind = Union[int, str, None]


def read_plant(path: PathLike) -> Plant:
    """Reads a plant file once for as many runs as use it.

    The result's attributes: ``path``, ``name`` (the file name the results print),
    ``identification`` (its identification lines), ``blocks`` (a float32 array, one row of the 30
    values T(f, 1..30) per relationship block), the key values ``nld``, ``potential_rooting_depth``,
    ``nominated_height``, ``optdu``, ``sumdu``, ``petcf``, and ``perennial`` (SUMDU 9999).

    Raises TavError (``FILE:LINE: reason``) for a file that cannot be read."""
    return _tavsuite.read_plant(os.fspath(path))


def read_soil(path: PathLike) -> Soil:
    """Reads a soil file once for as many runs as use it.

    The result's attributes: ``path``, ``name``, ``site_name`` (None when the file has no site
    line) and ``items``, a dict of the file's items (0 to 50) and their values.

    Raises TavError (``FILE:LINE: reason``) for a file that cannot be read."""
    return _tavsuite.read_soil(os.fspath(path))


def read_climate(path: PathLike) -> Climate:
    """Reads a climate file once for as many runs as use it.

    The result's attributes: ``path``, ``name``, ``kind`` (1 to 6 from the extension .CML .CMV
    .CTL .CTV .CWL .CWV, None for another), ``site_name``, ``periods`` (the twelve period names),
    ``items`` (a dict of the eleven items, each a float32 array of twelve values as read) and each
    item by name (``rain``, ``evap``, ... ``wind_max``).

    Raises TavError (``FILE:LINE: reason``) for a file that cannot be read."""
    return _tavsuite.read_climate(os.fspath(path))


def predict(plant: Plant, soil: Soil, climate: Climate, kind: Kind = None) -> dict:
    """One prediction from a fresh program state, as ``tav predict --format json`` makes it.

    Returns the JSON object as a dict with the same members and names (``schema``, ``plant``,
    ``lgs``, ``ovlr``, ``water``, ``best``, ``factors``, ...; see docs/results-formats.md).
    ``kind`` (1 to 6 or an extension such as ``"CML"``) is the kind the climate is run as; it
    must agree with the kinds the file names itself (its extension and its first line), as
    ``tav predict --kind`` checks them. Without it the file's own kind is used; it is needed for
    a climate file that names none.

    Raises TavError when a file cannot be used (``FILE:LINE: reason``), ValueError for a bad
    kind or one the climate file disagrees with (the command line's message)."""
    return _tavsuite.predict(plant, soil, climate, kind)


# The columns of the tables that hold numbers (empty where a run has none); every other column is
# text. lgs is the one that is not whole.
_NUMBER_COLUMNS = ("run", "climate_kind", "start", "period_of_year", "lgs", "ovlr", "soil_glr",
                   "factor", "period", "lr", "best_ovlr", "window_size")


def _rows(text: str) -> list:
    rows = []
    for row in csv.DictReader(io.StringIO(text, newline="")):
        for key in _NUMBER_COLUMNS:
            if key in row:
                value = row[key]
                if value == "":
                    row[key] = None
                elif key == "lgs":
                    row[key] = float(value)
                else:
                    row[key] = int(value)
        rows.append(row)
    return rows


def _frame(text: str, pandas: Any):
    header = text.splitlines()[0].split(",") if text else []
    numbers = [c for c in header if c in _NUMBER_COLUMNS]
    return pandas.read_csv(
        io.StringIO(text, newline=""),
        dtype={c: str for c in header if c not in _NUMBER_COLUMNS},
        keep_default_na=False,
        na_values={c: [""] for c in numbers},
        float_precision="round_trip",
    )


def predict_batch(
    plants: Union[Plant, Sequence[Plant], None] = None,
    soils: Union[Soil, Sequence[Soil], None] = None,
    climates: Union[Climate, Sequence[Climate], None] = None,
    *,
    runs: Optional[Iterable[Tuple[Plant, Soil, Climate]]] = None,
    run_list: Optional[PathLike] = None,
    plant_dir: PathLike = "PLANTS/GENERAL/",
    kind: Kind = None,
    jobs: Optional[int] = None,
    table: str = "seasons",
    as_frame: Optional[bool] = None,
):
    """Every combination of the plants, soils and climates (plants outermost, climates
    innermost, as ``tav batch`` orders them), or the ``runs`` given as (plant, soil, climate)
    triples, in order, or the runs of a MULTFILE.TMP ``run_list``.

    ``run_list`` is read as ``tav batch --run-list FILE --kind K --plant-dir DIR`` reads it:
    plant names in columns 1-12 (files in ``plant_dir``), soil names in 15-26 (in ``SOILS/``),
    climate names in 29-40 (in the folder of ``kind``, such as ``CLIMATES/MONTHS/ACTUAL/``), the
    folders relative to the working directory; blank lines are no runs. Without ``kind``, the
    kind the climate names' extensions agree on (ValueError when they do not). Each distinct file
    is read once; a file that cannot be read fails its runs (their rows and a RunWarning), not the
    batch. TavError, with the command line's message, for a list that cannot be read or names a
    file with a NUL byte, and for a climate file whose own kind is not the list's (``FILE:1:
    reason``), before any run.

    The runs keep the carry-over of a command-line batch: the first starts from a fresh state,
    and what a soil or plant file leaves out keeps the values of the files before it, so the
    numbers are those ``tav batch`` gives for the same runs in the same order. ``jobs`` threads
    (default: every core) make the runs, with the GIL released; every ``jobs`` gives the same
    result. Ctrl-C stops the batch (KeyboardInterrupt). Each climate's kind is checked as
    ``predict`` checks it (ValueError), before any run.

    Returns the seasons table (``table="calendar"``: the calendar table; ``table="runs"``: one
    row a run with its best OVLR and sowing window, as ``tav batch --table runs``) of
    docs/results-formats.md, with the columns and rows of ``tav batch --format csv``: a pandas
    DataFrame when pandas is installed (``as_frame=False``: a list of dicts, None for an empty
    number). A run that cannot be made gets its row with stop ``"error"`` and a RunWarning with
    its ``FILE:LINE: reason``."""
    given = sum(x is not None for x in (runs, run_list)) + (
        plants is not None or soils is not None or climates is not None)
    if given > 1:
        raise ValueError("give one of plants, soils and climates; runs; or run_list")
    if table not in _tavsuite.TABLES:
        raise ValueError(f"table must be one of {', '.join(_tavsuite.TABLES)}, not {table!r}")
    if jobs is not None and (isinstance(jobs, bool) or not isinstance(jobs, int) or jobs < 1):
        raise ValueError(f"jobs must be a whole number of 1 or more, not {jobs!r}")
    if run_list is not None:
        data, errors = _tavsuite.predict_run_list(os.fspath(run_list), os.fspath(plant_dir), kind,
                                                  jobs or 0, table)
        return _table(data, errors, as_frame)
    if runs is not None:
        triples = [tuple(r) for r in runs]
        for r in triples:
            if len(r) != 3:
                raise ValueError("each run is a (plant, soil, climate) triple")
    else:
        if plants is None or soils is None or climates is None:
            raise ValueError("give plants, soils and climates (or runs)")

        def listed(x, cls):
            return [x] if isinstance(x, cls) else list(x)

        triples = [
            (p, s, c)
            for p in listed(plants, Plant)
            for s in listed(soils, Soil)
            for c in listed(climates, Climate)
        ]
    data, errors = _tavsuite.predict_batch(triples, kind, jobs or 0, table)
    return _table(data, errors, as_frame)


def _table(data: bytes, errors: list, as_frame: Optional[bool]):
    for message in errors:
        # Named as the caller of predict_batch, whose batch had the run.
        warnings.warn(message, RunWarning, stacklevel=3)
    text = data.decode("latin-1")
    if as_frame is not False:
        try:
            import pandas
        except ImportError:
            if as_frame:
                raise
        else:
            return _frame(text, pandas)
    return _rows(text)


def predict_grid(
    items: Mapping[str, Any],
    plant: Plant,
    soil: Union[Soil, Mapping[Any, Soil]],
    kind: Union[int, str],
    start: int = 1,
    latitude: Any = None,
    jobs: Optional[int] = None,
    soil_classes: Any = None,
) -> dict:
    """Every cell of a grid predicted as ``tav map`` predicts it, from a fresh state.

    ``items`` maps climate item names (see ITEMS) to arrays of shape (12, H, W): the twelve
    periods of a climate file of ``kind`` whose first period is ``start`` (the period of the
    year), then the rows and columns. NaN is nodata: a cell with NaN in any item and period has
    no prediction. ``irrig`` and ``flood`` may be left out (0), and so may ``daylength`` when
    ``latitude`` gives each row's latitude (shape (H,)) or each cell's (shape (H, W)); the day
    lengths are then CLIMATE's for the latitude rounded to a whole degree (cells beyond 60
    degrees have none: NaN). The values are rounded as ``tav map`` rounds them: whole items to
    the nearest whole number (halves to even), day lengths to the text of a climate file.

    Returns a dict of float32 arrays, NaN where a cell has no value: ``lgs`` and ``ovlr``
    (12, H, W: the season from each starting period; LGS 88 ran out of periods, 99 death),
    ``best_start`` (H, W: the period of the year of the best start, 0 for none) and ``best_ovlr``
    (H, W: the lowest OVLR of a start with a season, 9 for none), equal cell for cell to the
    bands of ``tav map``; and the sowing window, every start whose season reaches the best OVLR:
    ``window_size`` (H, W: how many starts, 0 for none) and ``window_mask`` (H, W: start j, the
    column of the climate, as bit j - 1). A cell whose soil stops the run has NaN seasons, best start 0 and best
    OVLR 9. A GridWarning counts the cells left without a prediction, by cause.

    ``soil`` serves every cell; or, as ``tav map --soil-grid`` takes them, ``soil`` maps whole
    class numbers to soils and ``soil_classes`` (H, W) gives each cell's class (NaN nodata); a
    cell whose class the mapping lacks is NaN.

    ``jobs`` threads (default: every core) predict the cells, with the GIL released; Ctrl-C
    stops them (KeyboardInterrupt). Raises ValueError for a wrong shape, a missing or unknown
    item, a bad kind or start, or a perennial plant; TypeError for an array that is not of
    numbers; TavError when the plant or soil file cannot be used."""
    if not isinstance(items, Mapping):
        raise TypeError("items must be a mapping of item names to arrays")
    if jobs is not None and (isinstance(jobs, bool) or not isinstance(jobs, int) or jobs < 1):
        raise ValueError(f"jobs must be a whole number of 1 or more, not {jobs!r}")
    if isinstance(start, bool) or not isinstance(start, (int, np.integer)):
        raise ValueError(f"start must be a whole number, not {start!r}")
    arrays = {}
    for name, value in items.items():
        a = np.asarray(value)
        if a.dtype.kind in "iu":
            a = a.astype(np.float64)
        elif a.dtype.kind == "f" and a.dtype not in (np.float32, np.float64):
            a = a.astype(np.float64)
        elif a.dtype.kind != "f":
            raise TypeError(f'the item "{name}" is of dtype {a.dtype}, not a number type')
        arrays[str(name)] = np.ascontiguousarray(a)
    if latitude is not None:
        lat = np.asarray(latitude, dtype=np.float64)
        if lat.ndim == 0:
            some = next(iter(arrays.values()), None)
            rows = some.shape[1] if some is not None and some.ndim == 3 else 0
            lat = np.full(rows, float(lat))
        latitude = lat
    if isinstance(soil, Mapping):
        soil = dict(soil)
    out = _tavsuite.predict_grid(arrays, plant, soil, kind, int(start), latitude, jobs or 0,
                                 soil_classes)
    text = out.pop("_warnings")
    for line in text.splitlines():
        warnings.warn(line.replace("tav map: warning: ", "", 1), GridWarning, stacklevel=2)
    return out


def predict_dataset(
    ds: Any,
    plant: Plant,
    soil: Union[Soil, Mapping[Any, Soil]],
    kind: Union[int, str, None] = None,
    start: Optional[int] = None,
    jobs: Optional[int] = None,
):
    """``predict_grid`` for an xarray Dataset, ready for ``to_netcdf``.

    ``ds`` holds the climate items as variables with a ``month`` or ``period`` dimension of 12
    and two spatial dimensions (``lat`` and ``lon``, or ``y`` and ``x``); a ``lat`` coordinate
    gives the latitudes when there is no ``daylength`` variable. ``kind`` and ``start`` default
    to the Dataset's attributes of those names (kind 2, monthly averages, and start 1 without
    them). With ``soil`` a mapping of classes to soils, the variable ``soil_class`` on the two
    spatial dimensions gives each cell's class.

    Returns a Dataset with ``lgs`` and ``ovlr`` on (``start``, y, x), where the ``start``
    coordinate is the period of the year each season starts in, and ``best_start`` and
    ``best_ovlr``, ``window_size`` and ``window_mask`` on (y, x), with the spatial coordinates of ``ds``, CF attributes (long names,
    units, the flag values and meanings of the codes and rating classes) and the run's plant,
    soil, kind and start as global attributes."""
    from . import _dataset

    return _dataset.predict_dataset(ds, plant, soil, kind, start, jobs)
