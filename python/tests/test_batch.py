"""predict_batch: the seasons (calendar, runs) table of tav batch, with its carry-over, for every
number of jobs."""

import glob
import io
import sys

import pandas as pd
import pytest

import tavsuite
from conftest import tav


def read_tav_csv(text):
    """The CSV of tav batch as docs/results-formats.md reads it with pandas."""
    numbers = ["run", "climate_kind", "start", "period_of_year", "lgs", "ovlr", "soil_glr",
               "factor", "period", "lr", "best_ovlr", "window_size"]
    header = text.splitlines()[0].split(",")
    return pd.read_csv(io.StringIO(text, newline=""), keep_default_na=False,
                       dtype={c: str for c in header if c not in numbers},
                       na_values={c: [""] for c in header if c in numbers},
                       float_precision="round_trip")


def sample_lists():
    return (sorted(glob.glob("PLANTS/GENERAL/*.PLT")), sorted(glob.glob("SOILS/*.SOL")),
            sorted(glob.glob("CLIMATES/MONTHS/ACTUAL/*.CML")))


def tav_batch(plants, soils, climates, *extra):
    out = tav("batch", "--plants", ",".join(plants), "--soils", ",".join(soils), "--climates",
              ",".join(climates), "--format", "csv", "--jobs", "1", *extra, check=False)
    return out


@pytest.mark.parametrize("table", ["seasons", "calendar", "runs"])
def test_the_sample_batch_is_tav_batchs_table_for_every_job_count(sample, table):
    plants, soils, climates = sample_lists()
    expected_csv = tav_batch(plants, soils, climates, "--table", table).stdout
    expected = read_tav_csv(expected_csv)
    objects = ([tavsuite.read_plant(p) for p in plants], [tavsuite.read_soil(s) for s in soils],
               [tavsuite.read_climate(c) for c in climates])
    for jobs in (1, 3, 8):
        got = tavsuite.predict_batch(*objects, jobs=jobs, table=table)
        pd.testing.assert_frame_equal(got, expected)
    # The table is made as tav batch makes it, byte for byte.
    runs = [(p, s, c) for p in objects[0] for s in objects[1] for c in objects[2]]
    data, errors = tavsuite._tavsuite.predict_batch(runs, None, 4, table)
    assert errors == []
    assert data.decode("latin-1").splitlines() == expected_csv.splitlines()
    assert data.decode("latin-1") == expected_csv
    # The stops of the sample are there: a perennial, soils without horizons or too hard.
    if table == "seasons":
        assert {"perennial", "no soil horizons", "texture too hard", ""} <= set(got["stop"])
    # The runs table: one row a run, with the sowing windows (ties of the best OVLR) and stops.
    if table == "runs":
        assert list(got["run"]) == list(range(1, len(runs) + 1))
        assert {"perennial", "no soil horizons", "texture too hard", ""} <= set(got["stop"])
        assert (got["window_size"] > 1).any()


def write_soil_without(source, target, items):
    lines = open(source, encoding="latin-1").read().split("\n")
    keep = [line for line in lines if not any(line.startswith(f"    {i:2d}.") for i in items)]
    open(target, "w", encoding="latin-1").write("\n".join(keep))


def test_a_run_list_keeps_the_carry_over_of_tav_batch(sample):
    # Soils that leave out their depth and textures keep those of the soil before them: the same
    # run gives other numbers after another soil, as in tav batch (and in TAV).
    write_soil_without("SOILS/SAND.SOL", "SOILS/PART1.SOL", [4, 34, 35])
    write_soil_without("SOILS/HEAVYCLY.SOL", "SOILS/PART2.SOL", [4, 10, 31, 32])
    soils = ["SOILS/DEEPLOAM.SOL", "SOILS/PART1.SOL", "SOILS/HARDPAN.SOL", "SOILS/PART2.SOL",
             "SOILS/PART1.SOL"]
    plants = ["PLANTS/GENERAL/MAIZE.PLT", "PLANTS/GENERAL/WHEAT.PLT"]
    climates = ["CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "CLIMATES/MONTHS/ACTUAL/OXFORD.CML"]
    expected = read_tav_csv(tav_batch(plants, soils, climates).stdout)
    got_combined = tavsuite.predict_batch([tavsuite.read_plant(p) for p in plants],
                                          [tavsuite.read_soil(s) for s in soils],
                                          [tavsuite.read_climate(c) for c in climates], jobs=4)
    pd.testing.assert_frame_equal(got_combined, expected)
    # The same runs as a run list, each file read once and used again.
    P = {p: tavsuite.read_plant(p) for p in plants}
    S = {s: tavsuite.read_soil(s) for s in set(soils)}
    C = {c: tavsuite.read_climate(c) for c in climates}
    runs = [(P[p], S[s], C[c]) for p in plants for s in soils for c in climates]
    for jobs in (1, 2, 16):
        pd.testing.assert_frame_equal(tavsuite.predict_batch(runs=runs, jobs=jobs), expected)
    # And the carry-over shows: PART1 after DEEPLOAM is not PART1 from a fresh state.
    first = expected[(expected.soil == "PART1.SOL") & (expected.plant == "MAIZE.PLT")]
    fresh = tavsuite.predict(P[plants[0]], S["SOILS/PART1.SOL"], C[climates[0]])
    assert list(first.ovlr[:12]) != fresh["ovlr"] or list(first.lgs[:12]) != fresh["lgs"]


def test_a_run_that_fails_gets_its_error_row_and_a_warning(sample):
    lines = open("SOILS/DEEPLOAM.SOL", encoding="latin-1").read().split("\n")
    lines = [line[:59] + "  120" if line.startswith("    10.") else line for line in lines]
    open("SOILS/CLIFF.SOL", "w", encoding="latin-1").write("\n".join(lines))
    plants, soils = ["PLANTS/GENERAL/MAIZE.PLT"], ["SOILS/CLIFF.SOL", "SOILS/DEEPLOAM.SOL"]
    climates = ["CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"]
    out = tav_batch(plants, soils, climates)
    assert out.returncode == 1
    with pytest.warns(tavsuite.RunWarning) as caught:
        got = tavsuite.predict_batch([tavsuite.read_plant(p) for p in plants],
                                     [tavsuite.read_soil(s) for s in soils],
                                     [tavsuite.read_climate(c) for c in climates])
    assert ["tav: " + str(w.message) for w in caught] == out.stderr.strip().split("\n")
    pd.testing.assert_frame_equal(got, read_tav_csv(out.stdout))
    assert got.stop[0] == "error" and len(got) == 13


def test_without_pandas_the_rows_are_dicts_of_typed_values(sample, monkeypatch):
    plants, soils, climates = ["PLANTS/GENERAL/MAIZE.PLT", "PLANTS/GENERAL/OILPALM.PLT"], \
        ["SOILS/DEEPLOAM.SOL"], ["CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"]
    objects = ([tavsuite.read_plant(p) for p in plants], [tavsuite.read_soil(s) for s in soils],
               [tavsuite.read_climate(c) for c in climates])
    rows = tavsuite.predict_batch(*objects, as_frame=False)
    frame = tavsuite.predict_batch(*objects)
    assert len(rows) == len(frame) == 13
    assert rows[0]["run"] == 1 and rows[0]["start"] == 1 and rows[0]["start_label"] == "Mar"
    assert isinstance(rows[2]["lgs"], float) and isinstance(rows[2]["ovlr"], int)
    assert rows[2]["lgs"] == frame.lgs[2] and rows[0]["lgs_code"] == "death"
    perennial = rows[12]
    assert perennial["stop"] == "perennial" and perennial["start"] is None
    assert perennial["lgs"] is None and perennial["start_label"] == ""
    monkeypatch.setitem(sys.modules, "pandas", None)  # pandas not installed
    assert tavsuite.predict_batch(*objects) == rows


def test_single_objects_stand_for_lists_of_one(sample):
    p = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    s = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    c = tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    pd.testing.assert_frame_equal(tavsuite.predict_batch(p, s, c),
                                  tavsuite.predict_batch([p], [s], [c]))
    assert len(tavsuite.predict_batch([], [s], [c])) == 0


@pytest.mark.parametrize("kwargs,error", [
    ({"jobs": 0}, ValueError), ({"jobs": -2}, ValueError), ({"jobs": 1.5}, ValueError),
    ({"table": "runs?"}, ValueError), ({"kind": 9}, ValueError), ({"runs": [(1, 2, 3)]}, TypeError),
    ({"runs": [(None, None)]}, ValueError)])
def test_bad_arguments_are_refused(sample, kwargs, error):
    p = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    s = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    c = tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    args = () if "runs" in kwargs else (p, s, c)
    with pytest.raises(error):
        tavsuite.predict_batch(*args, **kwargs)
