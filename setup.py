"""The build step of `pip install .`: CMake builds the native module _tavsuite from the suite's own
sources (pybind11 and Python's headers from Debian), and setuptools packages it with python/tavsuite.
Offline: `python3 -m venv --system-site-packages V && V/bin/pip install --no-build-isolation .`"""

import os
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        source = os.path.dirname(os.path.abspath(__file__))
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        target = os.path.abspath(self.get_ext_fullpath(ext.name))
        os.makedirs(build, exist_ok=True)
        # The interpreter pip runs under: a venv's python finds the system's headers through it.
        subprocess.run(
            ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DTAV_TESTS=OFF",
             f"-DTAV_PYTHON={sys.executable}", f"-DPython_EXECUTABLE={sys.executable}"],
            check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", build, "--target", "_tavsuite", "-j", jobs],
                       check=True)
        suffix = sysconfig.get_config_var("EXT_SUFFIX")
        built = os.path.join(build, "python", "tavsuite", "_tavsuite" + suffix)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        self.copy_file(built, target)


setup(ext_modules=[Extension("tavsuite._tavsuite", sources=[])], cmdclass={"build_ext": CMakeBuild})
