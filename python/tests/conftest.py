"""What the tests of tavsuite share: a scratch copy of the sample directory, the programs of the
build (TAV_BIN_DIR) and small helpers that run them."""

import json
import os
import shutil
import subprocess

import pytest

SOURCE = os.environ.get("TAV_SOURCE_DIR", os.path.abspath(os.path.join(__file__, "../../..")))
BIN = os.path.abspath(os.environ.get("TAV_BIN_DIR", os.path.join(SOURCE, "build", "bin")))
SAMPLE = os.path.join(SOURCE, "sample")


@pytest.fixture
def sample(tmp_path, monkeypatch):
    """A scratch copy of the sample directory, made the working directory."""
    d = tmp_path / "sample"
    shutil.copytree(SAMPLE, d)
    monkeypatch.chdir(d)
    return d


def tav(*args, check=True, cwd=None):
    """Runs the real `tav` and returns the finished process, its output as text (Latin-1, line
    ends as written)."""
    done = subprocess.run([os.path.join(BIN, "tav"), *args], capture_output=True, check=check,
                          cwd=cwd)
    done.stdout = done.stdout.decode("latin-1")
    done.stderr = done.stderr.decode("latin-1")
    return done


def tav_predict_json(plant, soil, climate, *extra):
    out = tav("predict", "--plant", str(plant), "--soil", str(soil), "--climate", str(climate),
              "--format", "json", *extra)
    return json.loads(out.stdout)


def has_tav_map():
    return os.access(os.path.join(BIN, "tav-map"), os.X_OK)
