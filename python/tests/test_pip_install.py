"""`pip install --no-build-isolation .` into a fresh venv that sees the system's packages, offline:
the module it builds gives the same prediction as the one CMake built."""

import json
import os
import shutil
import subprocess
import sys

import pytest

import tavsuite
from conftest import SAMPLE, SOURCE


def test_pip_installs_the_module_into_a_fresh_venv(tmp_path):
    if shutil.which("cmake") is None:
        pytest.skip("cmake is not installed")
    # A copy of the repository without its build folders: pip builds in the tree it is given.
    src = tmp_path / "src"
    def ignored(folder, names):
        top = os.path.samefile(folder, SOURCE)
        return {n for n in names if (top and (n.startswith("build") or n == "scratch"))
                or n in (".git", "__pycache__") or n.endswith(".egg-info")}

    shutil.copytree(SOURCE, src, ignore=ignored)
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    env = dict(os.environ, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
               CMAKE_BUILD_PARALLEL_LEVEL="4")
    env.pop("PYTHONPATH", None)
    subprocess.run([str(venv / "bin" / "pip"), "install", "-q", "--no-build-isolation", "."],
                   cwd=src, env=env, check=True)
    code = (
        "import json, importlib.metadata, tavsuite\n"
        "print(tavsuite.__file__)\n"
        "assert importlib.metadata.version('tavsuite') == tavsuite.__version__\n"
        "p = tavsuite.read_plant('PLANTS/GENERAL/MAIZE.PLT')\n"
        "s = tavsuite.read_soil('SOILS/DEEPLOAM.SOL')\n"
        "c = tavsuite.read_climate('CLIMATES/MONTHS/ACTUAL/DESMOINE.CML')\n"
        "print(json.dumps(tavsuite.predict(p, s, c)))\n"
    )
    out = subprocess.run([str(venv / "bin" / "python"), "-c", code], cwd=SAMPLE, env=env,
                         check=True, capture_output=True, text=True).stdout.splitlines()
    assert out[0].startswith(str(venv))
    here = os.getcwd()
    try:
        os.chdir(SAMPLE)
        expected = tavsuite.predict(tavsuite.read_plant("PLANTS/GENERAL/MAIZE.PLT"),
                                    tavsuite.read_soil("SOILS/DEEPLOAM.SOL"),
                                    tavsuite.read_climate("CLIMATES/MONTHS/ACTUAL/DESMOINE.CML"))
    finally:
        os.chdir(here)
    assert json.loads(out[1]) == expected
    # The stubs and the marker for editors are installed with the package.
    installed = os.path.dirname(out[0])
    assert os.path.exists(os.path.join(installed, "py.typed"))
    assert os.path.exists(os.path.join(installed, "__init__.pyi"))
