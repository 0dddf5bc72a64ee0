"""Builds the wheel of quelbex: the extension module comes from the project's CMake build (the
"python" preset, in build-python/cmake), which links the library and the command line's modes
into it; setuptools only packs it. Everything built stays under build-python/.

    python3 -m build --no-isolation --wheel --outdir ../build-python python
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
BUILD = ROOT / "build-python"
CMAKE_BUILD = BUILD / "cmake"


def project_version() -> str:
    # As the library states its own: MAJOR.MINOR.PATCH from the project's version.
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*Quelbex\s+VERSION\s+([0-9.]+)", text)
    if not match:
        sys.exit("setup.py: no project version in CMakeLists.txt")
    parts = match.group(1).split(".")
    return ".".join((parts + ["0", "0"])[:3])


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        env = dict(os.environ)
        env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        # The interpreter that builds the wheel is the one whose headers the module is built with.
        subprocess.run(
            ["cmake", "--preset", "python", f"-DPython3_EXECUTABLE={sys.executable}"],
            cwd=ROOT, env=env, check=True)
        subprocess.run(["cmake", "--build", "--preset", "python"], cwd=ROOT, env=env, check=True)
        built = CMAKE_BUILD / "python" / "_quelbex.abi3.so"
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


BUILD.mkdir(exist_ok=True)
setup(
    version=project_version(),
    packages=["quelbex"],
    ext_modules=[Extension("quelbex._quelbex", sources=[], py_limited_api=True)],
    cmdclass={"build_ext": CMakeBuild},
    options={
        # One wheel, cp311-abi3, for every Python from 3.11 on.
        "bdist_wheel": {"py_limited_api": "cp311"},
        "build": {"build_base": str(BUILD / "setuptools")},
        "egg_info": {"egg_base": str(BUILD)},
    },
)
