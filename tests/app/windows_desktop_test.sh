#!/bin/bash
# Starts windows_desktop_tests.exe under Wine on a virtual display (Xvfb), in a Wine prefix of
# its own, and stops Wine before the display goes: a Wine left tied to a display that is gone
# spins on the next start.
#   windows_desktop_test.sh WINE-RUN PROGRAM.exe PICTURE.png
set -euo pipefail

if [[ "${1:-}" == --on-display ]]; then
    shift
    wine_run=$1 program=$2
    server=/usr/lib/wine/wineserver
    [[ -x "$server" ]] || server=wineserver
    status=0
    "$wine_run" "$program" || status=$?
    # The prefix's own server and desktop process end with it, before xvfb-run ends the display.
    WINEPREFIX="$QUELBEX_WINEPREFIX" "$server" -k 2>/dev/null || true
    WINEPREFIX="$QUELBEX_WINEPREFIX" "$server" -w 2>/dev/null || true
    exit "$status"
fi

wine_run=$1 program=$2 picture=$3
export QUELBEX_WINEPREFIX="${TMPDIR:-/tmp}/quelbex-wine-desktop-$(id -u)"
export QUELBEX_WINE_DISPLAY=1
# Written by the program under its Windows name (drive Z: is this machine's root).
export QUELBEX_WINDOWS_PICTURE="Z:$picture"
rm -f "$picture"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" --on-display "$wine_run" "$program"
[[ -s "$picture" ]] || { echo "no picture was written to $picture" >&2; exit 1; }
echo "picture: $picture"
