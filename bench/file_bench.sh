#!/usr/bin/env bash
# Times `quelbex-convert file` against PROJ's cct on the same N points spread over the Czech
# Republic (ASCII layout, 9 decimals, like a GPS export), then `file --method cuzk` (the ČÚZK
# method; the points of the rectangle outside its table are reported, not converted), the
# window's file command (every line flushed) on the same file, the way back (`file --inverse` on
# the S-JTSK result against `cct -I`), and the peak memory for 10,000 and N points.
#   bench/file_bench.sh [N]          (default 1000000)
# BUILD_DIR picks the build folder (default build-release; configured with the "release" preset
# if missing).
set -euo pipefail

points="${1:-1000000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

if [[ ! -x "$build/cli/quelbex-convert" || ! -x "$build/bench/window_file_command_bench" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target quelbex-convert window_file_command_bench >/dev/null
convert="$build/cli/quelbex-convert"
command -v cct >/dev/null || { echo "cct (Debian package proj-bin) is missing" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Latitude 48.6-51.0, longitude 12.1-18.8 degrees; the same points as "lat lon 0 0" for cct.
generate() {
    awk -v n="$1" -v ascii="$2" -v proj="$3" 'BEGIN {
        srand(20240611);
        for (i = 1; i <= n; i++) {
            lat = 48.6 + rand() * 2.4; lon = 12.1 + rand() * 6.7;
            printf "%d, %.9f, %.9f\n", i, lon, lat > ascii;
            printf "%.9f %.9f 0 0\n", lat, lon > proj;
        }
    }'
}
generate "$points" "$work/points.txt" "$work/points.cct"
generate 10000 "$work/small.txt" "$work/small.cct"

pipeline="+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg \
+xy_out=rad +step +proj=cart +a=6378137 +rf=298.257223563 +step +proj=helmert +x=-570.69 \
+y=-85.69 +z=-462.84 +rx=4.99821 +ry=1.58676 +rz=5.26110 +s=-3.543 \
+convention=coordinate_frame +step +inv +proj=cart +a=6377397.15508 +rf=299.152812853 \
+step +proj=krovak +ellps=bessel +czech +step +proj=axisswap +order=2,1"

seconds() {  # runs "$@", prints the wall-clock seconds
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

# Warm the page cache for both inputs first.
cat "$work/points.txt" "$work/points.cct" >/dev/null

ours=$(seconds "$convert" file --force "$work/points.txt" "$work/result.csv")
# shellcheck disable=SC2086
theirs=$(seconds sh -c "cct -d 6 $pipeline <'$work/points.cct' >'$work/result.cct'")
# Exit status 1 is the points outside the table, reported on standard error.
cuzk_file() {
    local status=0
    "$convert" file --method cuzk --force "$work/points.txt" "$work/cuzk.csv" \
        2>"$work/cuzk.err" || status=$?
    [[ $status -le 1 ]] || { cat "$work/cuzk.err" >&2; exit 1; }
}
cuzk=$(seconds cuzk_file)
cuzk_lines=$(wc -l <"$work/cuzk.csv")
window=$("$build/bench/window_file_command_bench" "$work/points.txt" "$work/window.csv")

cmp -s "$work/result.csv" "$work/window.csv" || { echo "window and command line differ" >&2; exit 1; }
[[ $(wc -l <"$work/result.csv") -eq $points ]] || { echo "lines missing" >&2; exit 1; }

# The way back on the same points: the S-JTSK result ("id,X,Y,") and, for cct -I, "X Y 0 0".
awk -F, '{ printf "%s %s 0 0\n", $2, $3 }' "$work/result.csv" >"$work/result.cct"
cat "$work/result.csv" "$work/result.cct" >/dev/null
back=$(seconds "$convert" file --inverse --force "$work/result.csv" "$work/back.txt")
# shellcheck disable=SC2086
back_theirs=$(seconds sh -c "cct -I -d 9 $pipeline <'$work/result.cct' >'$work/back.cct'")
[[ $(wc -l <"$work/back.txt") -eq $points ]] || { echo "lines missing on the way back" >&2; exit 1; }

peak_kb() {  # maximum resident set of quelbex-convert file on $1, in KiB
    /usr/bin/time -v "$convert" file "${@:2}" --force "$1" "$work/peak.csv" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

printf 'points:                           %d\n' "$points"
printf 'quelbex-convert file:             %.3f s (%.0f ns/point)\n' "$ours" "$(echo "$ours * 1000000000 / $points" | bc -l)"
printf 'cct -d 6:                         %.3f s (%.0f ns/point)\n' "$theirs" "$(echo "$theirs * 1000000000 / $points" | bc -l)"
printf 'ratio cct / quelbex-convert:      %.1f\n' "$(echo "$theirs / $ours" | bc -l)"
printf 'file --method cuzk:               %.3f s (%.0f ns/point), %d of %d points in the table\n' \
    "$cuzk" "$(echo "$cuzk * 1000000000 / $points" | bc -l)" "$cuzk_lines" "$points"
printf 'ratio cuzk / published:           %.2f\n' "$(echo "$cuzk / $ours" | bc -l)"
printf 'window file command (line flush): %.3f s\n' "$window"
printf 'quelbex-convert file --inverse:   %.3f s (%.0f ns/point)\n' "$back" "$(echo "$back * 1000000000 / $points" | bc -l)"
printf 'cct -I -d 9:                      %.3f s (%.0f ns/point)\n' "$back_theirs" "$(echo "$back_theirs * 1000000000 / $points" | bc -l)"
printf 'ratio cct -I / file --inverse:    %.1f\n' "$(echo "$back_theirs / $back" | bc -l)"
printf '%-34s%s KiB\n' "peak memory, 10000 points:" "$(peak_kb "$work/small.txt")"
printf '%-34s%s KiB\n' "peak memory, $points points:" "$(peak_kb "$work/points.txt")"
printf '%-34s%s KiB\n' "the same, --method cuzk:" "$(peak_kb "$work/points.txt" --method cuzk)"
