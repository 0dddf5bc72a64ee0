"""What the Python tests share: the project's folders, the reference tables and the command line
of the same build, whose printed values the package must give as the same doubles."""

import csv
import os
import re
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
TABLES = ROOT / "tests" / "transform" / "data"
FILE_FIXTURES = ROOT / "tests" / "fileconv" / "data"


def convert_program() -> Path:
    # dev.sh names the build's own quelbex-convert; by hand the python preset's is the default.
    path = Path(os.environ.get("QUELBEX_CONVERT", ROOT / "build-python/cmake/cli/quelbex-convert"))
    if not path.is_file():
        pytest.fail(f"no quelbex-convert at {path} (set QUELBEX_CONVERT)")
    return path


def read_table(name: str) -> list:
    """The rows of a reference table as dicts of texts, its comment lines skipped."""
    with open(TABLES / name, encoding="utf-8") as table:
        lines = [line for line in table if not line.startswith("#")]
    return list(csv.DictReader(lines, delimiter="\t"))


_SKIPPED = re.compile(r"řádek (\d+)")


def run_lines(mode: str, lines: list, *options: str) -> list:
    """Runs `quelbex-convert MODE - OPTIONS` on the lines; per line its printed values as floats
    (float of the shortest round-trip text is the very double), or None where it skipped it."""
    result = subprocess.run(
        [convert_program(), mode, "-", *options],
        input="".join(line + "\n" for line in lines),
        capture_output=True,
        text=True,
        encoding="utf-8",
    )
    assert result.returncode in (0, 1), result.stderr
    skipped = {int(n) - 1 for n in _SKIPPED.findall(result.stderr)}
    printed = iter(result.stdout.splitlines())
    values = []
    for index in range(len(lines)):
        if index in skipped:
            values.append(None)
        else:
            values.append([float(text) for text in next(printed).split("\t")])
    assert next(printed, None) is None, "more lines printed than given"
    return values


@pytest.fixture(scope="session")
def cli():
    return convert_program()
