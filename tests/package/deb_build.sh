#!/usr/bin/env bash
# deb_build.sh CPACK BUILD_DIR SCRATCH
# Makes the Debian package as docs/building.md says (cpack -G DEB in the build folder, here with
# the output sent to SCRATCH), for the package tests that follow. Fails unless it made exactly one.
set -euo pipefail

cpack="$1" build="$2" scratch="$3"

rm -rf "$scratch"
mkdir -p "$scratch"
if ! (cd "$build" && "$cpack" -G DEB -B "$scratch"); then
    echo "FAIL: cpack -G DEB failed" >&2
    exit 1
fi
debs=("$scratch"/quelbex_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
    echo "FAIL: wanted one quelbex_*.deb; cpack made: $(ls "$scratch")" >&2
    exit 1
fi
echo "made ${debs[0]}"
