#!/bin/sh
# The Python package against pyproj: bench/python_bench.sh [POINTS] (default ten million), with
# the venv and wheel of ./dev.sh python.
set -eu
cd "$(dirname "$0")/.."
if [ ! -x build-python/venv/bin/python ]; then
    echo "python_bench: run ./dev.sh python first (it builds the wheel and build-python/venv)" >&2
    exit 1
fi
exec build-python/venv/bin/python -P bench/python_bench.py "$@"
