"""predict: the command line's JSON of one run from a fresh state, as a dict."""

import glob
import json
import random
import shutil

import numpy as np
import pytest

import tavsuite
from conftest import tav, tav_predict_json


def runs_of_the_sample():
    plants = sorted(glob.glob("PLANTS/GENERAL/*.PLT"))
    soils = sorted(glob.glob("SOILS/*.SOL"))
    climates = sorted(glob.glob("CLIMATES/*/*/*.C[MTW][LV]"))
    maize, loam, desmoines = ("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL",
                              "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    return ([(p, loam, desmoines) for p in plants] + [(maize, s, desmoines) for s in soils] +
            [(maize, loam, c) for c in climates])


def test_every_kind_of_run_of_the_sample_gives_the_command_lines_json(sample):
    runs = runs_of_the_sample()
    for p, s, c in runs:
        got = tavsuite.predict(tavsuite.read_plant(p), tavsuite.read_soil(s),
                               tavsuite.read_climate(c))
        expected = tav_predict_json(p, s, c)
        assert got == expected, (p, s, c)
        # The same members in the same order, the same numbers to the last digit.
        assert json.dumps(got) == json.dumps(expected)
    assert got["schema"] == tavsuite.SCHEMA_VERSION


def random_climate(source, target, rng):
    """The climate file `source` with its values moved about at random, within what a file holds."""
    lines = open(source, encoding="latin-1").read().split("\n")
    for k, line in enumerate(lines):
        if not line.startswith("CLIM"):
            continue
        item = int(line[4:6])
        values = lines[k + 1]
        fields = [values[6 * j:6 * j + 6] for j in range(12)]
        out = []
        for f in fields:
            v = float(f or 0)
            if item == 4:
                v = rng.choice([0, 0, 0, 1])
            elif item == 5:
                v = round(max(0.0, min(24.0, v + rng.uniform(-2, 2))), 2)
            elif item == 6:
                v = round(max(0.0, v * rng.uniform(0.5, 1.5)), 1)
            elif item in (7, 8, 9):
                v = round(v + rng.uniform(-6, 6))
            else:
                v = max(0, round(v * rng.uniform(0, 2)))
            out.append(f"{v:6g}"[:6].rjust(6))
        lines[k + 1] = "".join(out) + values[72:]
    open(target, "w", encoding="latin-1").write("\n".join(lines))


@pytest.mark.parametrize("seed", range(6))
def test_random_climates_give_the_command_lines_json(sample, seed):
    rng = random.Random(seed)
    source = rng.choice(sorted(glob.glob("CLIMATES/*/*/*.C[MTW][LV]")))
    target = f"RANDOM{seed}" + source[-4:]
    random_climate(source, target, rng)
    plant = rng.choice(sorted(glob.glob("PLANTS/GENERAL/*.PLT")))
    soil = rng.choice(["SOILS/DEEPLOAM.SOL", "SOILS/SAND.SOL", "SOILS/FERRAL.SOL"])
    got = tavsuite.predict(tavsuite.read_plant(plant), tavsuite.read_soil(soil),
                           tavsuite.read_climate(target))
    assert json.dumps(got) == json.dumps(tav_predict_json(plant, soil, target))


def test_each_prediction_starts_fresh(sample):
    # A soil file that leaves out its depth: in a batch it keeps the depth before it, here never.
    lines = open("SOILS/SAND.SOL", encoding="latin-1").read().split("\n")
    open("SOILS/NODEPTH.SOL", "w", encoding="latin-1").write(
        "\n".join(line for line in lines if not line.startswith("     4.")))
    maize = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    climate = tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    partial = tavsuite.read_soil("SOILS/NODEPTH.SOL")
    first = tavsuite.predict(maize, partial, climate)
    tavsuite.predict(maize, tavsuite.read_soil("SOILS/DEEPLOAM.SOL"), climate)
    assert tavsuite.predict(maize, partial, climate) == first
    assert first == tav_predict_json("PLANTS/GENERAL/MAIZE.PLT", "SOILS/NODEPTH.SOL",
                                     "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")


def test_kind_gives_or_overrides_the_climates_kind(sample):
    shutil.copy("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "DESMOINE.TXT")
    maize = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    loam = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    climate = tavsuite.read_climate("DESMOINE.TXT")
    assert climate.kind is None
    expected = tav_predict_json("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL", "DESMOINE.TXT",
                                "--kind", "2")
    for kind in (2, "CMV", ".cmv", np.int16(2)):
        assert tavsuite.predict(maize, loam, climate, kind=kind) == expected
    # Without a kind, the kind the file's first line names, as on the command line.
    assert tavsuite.predict(maize, loam, climate) == expected
    # A file that names no kind at all needs one.
    lines = open("DESMOINE.TXT", encoding="latin-1").read().split("\n")
    open("NOKIND.TXT", "w", encoding="latin-1").write("\n".join(["SOMEWHERE"] + lines[1:]))
    nokind = tavsuite.read_climate("NOKIND.TXT")
    with pytest.raises(ValueError, match="NOKIND.TXT names no climate kind"):
        tavsuite.predict(maize, loam, nokind)
    assert tavsuite.predict(maize, loam, nokind, kind=2) == tav_predict_json(
        "PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL", "NOKIND.TXT", "--kind", "2")


@pytest.mark.parametrize("copy,climate,kind", [
    # The first line names another kind than the one given.
    ("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "D.TXT", 1),
    ("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", 2),
    # The extension names another kind than the one given (the first line names none).
    ("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "CLIMATES/MONTHS/ACTUAL/BARE.CML", 3),
    # No kind given, and the extension and the first line disagree.
    ("CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV", "D.CML", None),
])
def test_a_climate_whose_own_kind_disagrees_is_refused_as_the_command_line_refuses_it(
        sample, copy, climate, kind):
    lines = open(copy, encoding="latin-1").read().split("\n")
    if "BARE" in climate:
        lines[0] = "DES MOINES"
    if copy != climate:
        open(climate, "w", encoding="latin-1").write("\n".join(lines))
    extra = ["--kind", str(kind)] if kind is not None else []
    out = tav("predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/DEEPLOAM.SOL",
              "--climate", climate, "--format", "json", *extra, check=False)
    assert out.returncode == 1 and "names kind" in out.stderr
    args = (tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"), tavsuite.read_soil("SOILS/DEEPLOAM.SOL"),
            tavsuite.read_climate(climate))
    with pytest.raises(ValueError) as e:
        tavsuite.predict(*args, kind=kind)
    assert "tav: " + str(e.value) == out.stderr.strip()
    # A batch checks each climate as a single run does.
    with pytest.raises(ValueError) as e:
        tavsuite.predict_batch(*args, kind=kind)
    assert "tav: " + str(e.value) == out.stderr.strip()


@pytest.mark.parametrize("kind,error", [(0, ValueError), (7, ValueError), ("XYZ", ValueError),
                                        (1.5, TypeError), (True, TypeError), (2**70, ValueError)])
def test_a_bad_kind_is_refused(sample, kind, error):
    args = [tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"), tavsuite.read_soil("SOILS/SAND.SOL"),
            tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")]
    with pytest.raises(error):
        tavsuite.predict(*args, kind=kind)


def test_a_file_the_run_refuses_raises_the_command_lines_message(sample):
    # A slope beyond 90 degrees leaves the soil no vertical depth: the reader takes the file, the run
    # refuses it.
    lines = open("SOILS/DEEPLOAM.SOL", encoding="latin-1").read().split("\n")
    lines = [line[:59] + "  120" if line.startswith("    10.") else line for line in lines]
    open("SOILS/CLIFF.SOL", "w", encoding="latin-1").write("\n".join(lines))
    soil = tavsuite.read_soil("SOILS/CLIFF.SOL")
    out = tav("predict", "--plant", "PLANTS/GENERAL/MAIZE.PLT", "--soil", "SOILS/CLIFF.SOL",
              "--climate", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "--format", "json", check=False)
    assert out.returncode == 1 and out.stderr.startswith("tav: SOILS/CLIFF.SOL")
    with pytest.raises(tavsuite.TavError) as e:
        tavsuite.predict(tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"), soil,
                         tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
    assert "tav: " + str(e.value) == out.stderr.strip()


def test_every_function_has_its_help():
    for name in ("read_plant", "read_soil", "read_climate", "predict", "predict_batch",
                 "predict_grid", "predict_dataset"):
        doc = getattr(tavsuite, name).__doc__
        assert doc and len(doc) > 200, name
    assert "FILE:LINE: reason" in tavsuite.TavError.__doc__


def test_the_type_stubs_name_everything_the_module_exports():
    import ast
    import os

    stub = os.path.join(os.path.dirname(tavsuite.__file__), "__init__.pyi")
    tree = ast.parse(open(stub).read())
    named = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            named.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            named.add(node.target.id)
    assert set(tavsuite.__all__) <= named
    # The stubs' parameters are the functions' own.
    import inspect

    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            params = [a.arg for a in node.args.args + node.args.kwonlyargs]
            assert params == list(inspect.signature(getattr(tavsuite, node.name)).parameters)


def test_texts_outside_ascii_and_with_quotes_come_as_the_json_gives_them(sample):
    # The data files are not UTF-8: a Latin-1 byte, a quote and a backslash in a site name.
    path = "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"
    data = open(path, "rb").read().replace(b"Des Moines (airport)", b'Montr\xe9al "Dorval" \\ A')
    open(path, "wb").write(data)
    climate = tavsuite.read_climate(path)
    assert climate.site_name.startswith('Montréal "Dorval" \\ A')
    got = tavsuite.predict(tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
                           tavsuite.read_soil("SOILS/DEEPLOAM.SOL"), climate)
    expected = tav_predict_json("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL", path)
    assert got["climate_site"] == expected["climate_site"] == climate.site_name
    assert json.dumps(got) == json.dumps(expected)


def test_files_cut_short_and_numbers_of_every_form_come_as_tav_predicts_them(sample):
    # Files whose last line has no line end: tav predict adds their signs to the warnings.
    for path in ("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL",
                 "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"):
        data = open(path, "rb").read().rstrip(b"\r\n")
        open(path, "wb").write(data)
    args = ("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL", "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    objects = (tavsuite.read_plant(args[0]), tavsuite.read_soil(args[1]),
               tavsuite.read_climate(args[2]))
    expected = tav_predict_json(*args)
    got = tavsuite.predict(*objects)
    assert len(expected["warnings"]) >= 3 and got["warnings"] == expected["warnings"]
    assert json.dumps(got) == json.dumps(expected)
    # Whole numbers, decimals and exponent forms, each as json.loads reads the text: a climate
    # with large rains (an evaporation of 100000 is written 1e+05), fractions of hours and none.
    lines = open(args[2], encoding="latin-1").read().split("\n")
    for k, line in enumerate(lines):
        if line.startswith("CLIM01"):
            lines[k + 1] = "".join(f"{v:>6}" for v in
                                   ["0", "1", "255", "256", "257", "999", "1000", "99999", "3",
                                    "12", "0", "7"]) + lines[k + 1][72:]
        if line.startswith("CLIM05"):
            lines[k + 1] = "".join(f"{v:>6}" for v in
                                   ["0.05", "9.99", "12.1", "13.33", "14.5", "15", "15.95",
                                    "16", "14.2", "12.75", "10.5", "9.05"]) + lines[k + 1][72:]
    open("ODD.CML", "w", encoding="latin-1").write("\n".join(lines))
    odd = tavsuite.read_climate("ODD.CML")
    for _ in range(2):  # and again, from the values the first call kept
        got = tavsuite.predict(objects[0], objects[1], odd)
        expected = tav_predict_json(args[0], args[1], "ODD.CML")
        assert json.dumps(got) == json.dumps(expected)
        assert [type(v) for v in got["climate_inputs"]["daylength"]] == \
            [type(v) for v in expected["climate_inputs"]["daylength"]]
    # Each result's lists and dicts are its own.
    first = tavsuite.predict(*objects)
    first["factors"][0]["name"] = "changed"
    first["lgs"].append(0)
    second = tavsuite.predict(*objects)
    assert second["factors"][0]["name"] != "changed" and len(second["lgs"]) == 12


def test_every_float_member_is_the_value_json_loads_makes_of_its_text():
    # The dict's value of a float is made without the text: it must be what json.loads reads in
    # the JSON's text for the same float (int or float, to the last bit), for floats of every size.
    import random
    import struct

    rng = random.Random(30)
    specials = [0.0, -0.0, 1.0, 88.0, 99.0, 255.0, 256.0, 257.0, 99999.0, 1e5, -1e5, 123456789.0,
                16777216.0, 0.1, 3.9322033, 1e-7, 1e-45, 3.4e38, 1e22, 1e23, float("nan"),
                float("inf")]
    cases = [struct.unpack("<I", struct.pack("<f", x))[0] for x in specials]
    cases += [rng.getrandbits(32) for _ in range(20000)]
    # Floats near the whole numbers and decimals a result holds.
    cases += [struct.unpack("<I", struct.pack("<f", rng.uniform(-2000, 2000)))[0]
              for _ in range(5000)]
    for bits in cases:
        value, text = tavsuite._tavsuite._float_member(bits)
        expected = None if text == "null" else json.loads(text)
        assert type(value) is type(expected), (hex(bits), text)
        if isinstance(value, float):
            assert value.hex() == expected.hex(), (hex(bits), text)
        else:
            assert value == expected, (hex(bits), text)


def test_threads_that_predict_at_once_get_the_results_of_one(sample):
    import threading

    plants = [tavsuite.read_plant(p) for p in sorted(glob.glob("PLANTS/GENERAL/*.PLT"))[:4]]
    soil = tavsuite.read_soil("SOILS/DEEPLOAM.SOL")
    climates = [tavsuite.read_climate(c) for c in sorted(glob.glob("CLIMATES/MONTHS/*/*.CM?"))]
    runs = [(p, soil, c) for p in plants for c in climates]
    expected = [json.dumps(tavsuite.predict(*r)) for r in runs]
    got = {}

    def work(k):
        got[k] = [json.dumps(tavsuite.predict(*r)) for r in runs[k:] + runs[:k]]

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(4):
        assert got[k] == expected[k:] + expected[:k]
