"""predict_batch(run_list=...): a MULTFILE.TMP run list made as tav batch --run-list makes it."""

import glob
import os
import shutil

import pandas as pd
import pytest

import tavsuite
from conftest import tav
from test_batch import read_tav_csv


def write_run_list(path, runs, end="\r\n"):
    """A run list of (plant, soil, climate) names in columns 1, 15 and 29."""
    with open(path, "w", encoding="latin-1", newline="") as f:
        for p, s, c in runs:
            f.write(f"{p:<14}{s:<14}{c}{end}" if p or s or c else end)


def tav_run_list(path, *extra):
    return tav("batch", "--run-list", str(path), "--format", "csv", "--jobs", "1", *extra,
               check=False)


def names(pattern):
    return sorted(os.path.basename(p) for p in glob.glob(pattern))


@pytest.mark.parametrize("table", ["seasons", "calendar", "runs"])
def test_the_sample_as_a_run_list_is_tav_batchs_table(sample, table):
    # Every plant, soil and monthly actual climate, in an order of the list's own (not sorted),
    # with blank lines, a missing file and a file named twice.
    runs = [(p, s, c) for c in names("CLIMATES/MONTHS/ACTUAL/*.CML")
            for s in names("SOILS/*.SOL") for p in names("PLANTS/GENERAL/*.PLT")]
    runs[5:5] = [("", "", ""), ("NOSUCH.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"), ("   ", "", "")]
    runs.append(runs[0])
    write_run_list("MULTFILE.TMP", runs)
    out = tav_run_list("MULTFILE.TMP", "--kind", "1", "--table", table)
    assert out.returncode == 1
    expected = read_tav_csv(out.stdout)
    for jobs in (1, 4):
        with pytest.warns(tavsuite.RunWarning) as caught:
            got = tavsuite.predict_batch(run_list="MULTFILE.TMP", kind=1, jobs=jobs, table=table)
        pd.testing.assert_frame_equal(got, expected)
        assert ["tav: " + str(w.message) for w in caught] == out.stderr.strip().split("\n")
    # Without kind, the kind the climates' extensions name.
    with pytest.warns(tavsuite.RunWarning):
        pd.testing.assert_frame_equal(
            tavsuite.predict_batch(run_list="MULTFILE.TMP", table=table), expected)
    data, _ = tavsuite._tavsuite.predict_run_list("MULTFILE.TMP", "PLANTS/GENERAL/", 1, 3, table)
    assert data.decode("latin-1") == out.stdout


def test_a_run_list_keeps_the_carry_over_and_the_plant_folder(sample):
    # Soils that leave out items keep those of the soils before them; plants from another folder.
    lines = open("SOILS/SAND.SOL", encoding="latin-1").read().split("\n")
    open("SOILS/PART.SOL", "w", encoding="latin-1").write(
        "\n".join(line for line in lines if not line.startswith(("     4.", "    34.", "    35."))))
    os.mkdir("MINE")
    for p in ("MAIZE.PLT", "WHEAT.PLT"):
        shutil.copy(f"PLANTS/GENERAL/{p}", f"MINE/{p}")
    runs = [(p, s, c) for p in ("WHEAT.PLT", "MAIZE.PLT")
            for s in ("HEAVYCLY.SOL", "PART.SOL", "DEEPLOAM.SOL", "PART.SOL")
            for c in ("OXFORD.CMV", "DESMOINE.CMV")]
    write_run_list("runs.txt", runs, end="\n")
    out = tav_run_list("runs.txt", "--kind", "CMV", "--plant-dir", "MINE")
    assert out.returncode == 0, out.stderr
    got = tavsuite.predict_batch(run_list="runs.txt", plant_dir="MINE", kind="CMV", jobs=3)
    pd.testing.assert_frame_equal(got, read_tav_csv(out.stdout))
    assert set(got.plant) == {"WHEAT.PLT", "MAIZE.PLT"} and got.climate_kind.eq(2).all()
    # PART.SOL's runs are not those of a fresh state: the carry-over is there.
    plants = {p: tavsuite.read_plant(f"MINE/{p}") for p in ("WHEAT.PLT", "MAIZE.PLT")}
    part = tavsuite.read_soil("SOILS/PART.SOL")
    fresh = [tavsuite.predict(plants[p], part, tavsuite.read_climate(
        f"CLIMATES/MONTHS/AVERAGE/{c}")) for p, s, c in runs if s == "PART.SOL"]
    batch = got[got.soil == "PART.SOL"]
    assert any(list(batch.lgs[12 * i:12 * i + 12]) != f["lgs"] for i, f in enumerate(fresh))
    rows = tavsuite.predict_batch(run_list="runs.txt", plant_dir="MINE", kind=2, as_frame=False)
    assert len(rows) == len(runs) * 12 and rows[0]["plant"] == "WHEAT.PLT"


def test_a_run_list_that_cannot_be_made_raises_the_command_lines_message(sample):
    cases = []
    # The list is missing.
    cases.append(("NOLIST.TMP", None, 1))
    # A climate whose first line names another kind than the list's.
    shutil.copy("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "CLIMATES/MONTHS/ACTUAL/AVG.CML")
    write_run_list("KIND.TMP", [("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                                ("MAIZE.PLT", "DEEPLOAM.SOL", "AVG.CML")])
    cases.append(("KIND.TMP", "CLIMATES/MONTHS/ACTUAL/AVG.CML:1:", 1))
    # A name that holds a NUL byte: the list is damaged.
    write_run_list("NUL.TMP", [("MAIZE.PLT", "DEEP\0LOAM.SOL", "DESMOINE.CML")])
    cases.append(("NUL.TMP", "NUL.TMP: a soil name holds a NUL byte", 1))
    for path, start, kind in cases:
        out = tav_run_list(path, "--kind", str(kind))
        assert out.returncode == 1 and out.stdout == ""
        with pytest.raises(tavsuite.TavError) as e:
            tavsuite.predict_batch(run_list=path, kind=kind)
        # (On a terminal's standard error a control character is shown as "?".)
        assert "tav: " + str(e.value).replace("\0", "?") == out.stderr.strip()
        if start:
            assert str(e.value).startswith(start)
            assert e.value.file == start.split(":")[0]
    assert e.value.line is None and "the run list is damaged" in e.value.reason
    assert '("DEEP\0LOAM.SO")' in str(e.value)  # the field's 12 characters


def test_a_run_list_without_a_kind_of_its_own_needs_one(sample):
    write_run_list("MIXED.TMP", [("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                                 ("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CMV")])
    # Lines that end with a CR alone, as TAV may end them; a missing climate fails its run.
    write_run_list("CR.TMP", [("MAIZE.PLT", "DEEPLOAM.SOL", "DESMOINE.CML"),
                              ("MAIZE.PLT", "DEEPLOAM.SOL", "NOWHERE.CML")], end="\r")
    with pytest.warns(tavsuite.RunWarning, match="NOWHERE.CML"):
        runs = tavsuite.predict_batch(run_list="CR.TMP", table="runs")
    assert list(runs.stop) == ["", "error"] and list(runs.run) == [1, 2]
    with pytest.raises(ValueError, match="give kind"):
        tavsuite.predict_batch(run_list="MIXED.TMP")
    with pytest.raises(ValueError):
        tavsuite.predict_batch(run_list="MIXED.TMP", kind=7)
    # An empty list is an empty table.
    write_run_list("EMPTY.TMP", [("", "", "")])
    assert len(tavsuite.predict_batch(run_list="EMPTY.TMP")) == 0
    # A run list goes alone.
    p = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    with pytest.raises(ValueError, match="run_list"):
        tavsuite.predict_batch([p], run_list="EMPTY.TMP")
    with pytest.raises(ValueError, match="run_list"):
        tavsuite.predict_batch(runs=[], run_list="EMPTY.TMP")
