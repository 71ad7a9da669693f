"""read_plant, read_soil and read_climate: the values of the files as attributes, and a file that
cannot be read raised as the command line reports it."""

import pathlib

import numpy as np
import pytest

import tavsuite
from conftest import tav, tav_predict_json


def test_objects_hold_the_values_the_run_reads(sample):
    plant = tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT")
    soil = tavsuite.read_soil(pathlib.Path("SOILS/DEEPLOAM.SOL"))
    climate = tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    j = tav_predict_json("PLANTS/GENERAL/MAIZE.PLT", "SOILS/DEEPLOAM.SOL",
                         "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML")
    assert (plant.name, soil.name, climate.name) == (j["plant"], j["soil"], j["climate"])
    pd = j["plant_data"]
    for attr in ("nld", "potential_rooting_depth", "nominated_height", "optdu", "sumdu", "petcf"):
        assert np.float32(getattr(plant, attr)) == np.float32(pd[attr]), attr
    assert not plant.perennial
    assert plant.identification[0].startswith("MAIZE")
    assert plant.blocks.dtype == np.float32 and plant.blocks.shape[1] == 30
    assert plant.blocks[3, 20] == plant.nld  # T(4, 21) is NLD

    assert soil.site_name == j["soil_site"]
    assert soil.items[4] == 150 and soil.items[34] == 4

    assert climate.kind == j["climate_kind"] == 1
    assert climate.site_name == j["climate_site"]
    assert climate.periods == j["periods"]
    inputs = j["climate_inputs"]
    for name in tavsuite.ITEMS:
        assert climate.items[name].shape == (12,)
        np.testing.assert_array_equal(getattr(climate, name),
                                      np.float32(inputs[name]), err_msg=name)


def test_a_perennial_plant_says_so(sample):
    assert tavsuite.read_plant("PLANTS/GENERAL/OILPALM.PLT").perennial


# The file, what is written into it, and the start of the message both programs give.
BAD_FILES = [
    ("PLANTS/GENERAL/MAIZE.PLT", "plant", "MAIZE - no relationships\n"),
    ("SOILS/DEEPLOAM.SOL", "soil", "no site line\n"),
    ("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "climate", "Site: nowhere\n"),
    ("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML", "climate", None),  # a whole item beyond 16 bits
]


@pytest.mark.parametrize("path,which,text", BAD_FILES)
def test_a_bad_file_raises_the_command_lines_message(sample, path, which, text):
    if text is None:
        lines = open(path, encoding="latin-1").read().split("\n")
        i = next(k for k, line in enumerate(lines) if line.startswith("CLIM 1")) + 1
        lines[i] = "999999" + lines[i][6:]
        text = "\n".join(lines)
    with open(path, "w", encoding="latin-1") as f:
        f.write(text)
    files = {"plant": "PLANTS/GENERAL/MAIZE.PLT", "soil": "SOILS/DEEPLOAM.SOL",
             "climate": "CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"}
    out = tav("predict", "--plant", files["plant"], "--soil", files["soil"], "--climate",
              files["climate"], "--format", "json", check=False)
    assert out.returncode == 1
    expected = out.stderr.strip()
    assert expected.startswith("tav: " + path)
    reader = {"plant": tavsuite.read_plant, "soil": tavsuite.read_soil,
              "climate": tavsuite.read_climate}[which]
    with pytest.raises(tavsuite.TavError) as e:
        reader(path)
    assert "tav: " + str(e.value) == expected
    assert e.value.file == path
    if e.value.line is not None:
        assert f"{path}:{e.value.line}: {e.value.reason}" == str(e.value)


@pytest.mark.parametrize("reader", [tavsuite.read_plant, tavsuite.read_soil,
                                    tavsuite.read_climate])
def test_a_missing_file_is_a_tav_error_naming_it(sample, reader):
    with pytest.raises(tavsuite.TavError, match="^NOSUCH.FIL: "):
        reader("NOSUCH.FIL")
