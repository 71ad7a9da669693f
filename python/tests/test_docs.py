"""The worked example of docs/python.md, run as it stands in the sample directory."""

import os
import re

import pytest

from conftest import SOURCE

pytest.importorskip("xarray")
pytest.importorskip("matplotlib")
pytest.importorskip("osgeo.gdal")


def test_the_worked_example_runs_and_draws_its_map(sample, capsys):
    page = open(os.path.join(SOURCE, "docs", "python.md"), encoding="utf-8").read()
    blocks = re.findall(r"```python\n(.*?)```", page, re.S)
    assert len(blocks) == 3
    scope = {}
    for code in blocks:
        exec(compile(code, "docs/python.md", "exec"), scope)
    with open("maize_best_ovlr.png", "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n"
    out = capsys.readouterr().out
    assert "LGS" in out and "DEEPLOAM.SOL" in out
    import xarray as xr

    with xr.open_dataset("maize.nc") as back:
        assert back.best_ovlr.shape == (37, 48)
        assert back.attrs["plant"] == "MAIZE.PLT"
        xr.testing.assert_identical(back.load(), scope["m"])
