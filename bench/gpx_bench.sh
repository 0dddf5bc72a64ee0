#!/usr/bin/env bash
# Times the GPX reader on N generated track points (default 1000000) against the ASCII line
# reader on the same points, reading alone and with the conversion and result lines, and the peak
# memory of the GPX reader for 10,000 and N points.
#   bench/gpx_bench.sh [N]
# BUILD_DIR picks the build folder (default build-release; configured with the "release" preset
# if missing).
set -euo pipefail

points="${1:-1000000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target point_reader_bench >/dev/null
bench="$build/bench/point_reader_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Latitude 48.6-51.0, longitude 12.1-18.8 degrees, 9 decimals; a track of ten segments with
# elevation and time as receivers write it, and the same points as ASCII lines.
generate() {
    awk -v n="$1" -v gpx="$2" -v ascii="$3" 'BEGIN {
        srand(20240611);
        print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" > gpx;
        print "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">" > gpx;
        print "<trk><name>bench</name>" > gpx;
        per = int((n + 9) / 10);
        for (i = 1; i <= n; i++) {
            if ((i - 1) % per == 0) { if (i > 1) print "</trkseg>" > gpx; print "<trkseg>" > gpx; }
            lat = 48.6 + rand() * 2.4; lon = 12.1 + rand() * 6.7; ele = 200 + rand() * 1400;
            s = i % 86400;
            printf "<trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>%.1f</ele><time>2024-06-11T%02d:%02d:%02dZ</time></trkpt>\n",
                lat, lon, ele, int(s / 3600), int(s / 60) % 60, s % 60 > gpx;
            printf "%d, %.9f, %.9f\n", i, lon, lat > ascii;
        }
        print "</trkseg></trk></gpx>" > gpx;
    }'
}
generate "$points" "$work/points.gpx" "$work/points.txt"
generate 10000 "$work/small.gpx" "$work/small.txt"
cat "$work/points.gpx" "$work/points.txt" >/dev/null  # warm the page cache

seconds() { "$bench" "$@" | awk '{ print $1 }'; }
peak_kb() {
    /usr/bin/time -v "$bench" gpx convert "$1" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

[[ $("$bench" gpx read "$work/points.gpx" | awk '{ print $2 }') -eq $points ]] ||
    { echo "points missing" >&2; exit 1; }
gpx_read=$(seconds gpx read "$work/points.gpx")
ascii_read=$(seconds ascii read "$work/points.txt")
gpx_convert=$(seconds gpx convert "$work/points.gpx")
ascii_convert=$(seconds ascii convert "$work/points.txt")

printf 'points:                      %d (GPX %d MB, ASCII %d MB)\n' "$points" \
    "$(($(stat -c %s "$work/points.gpx") / 1000000))" "$(($(stat -c %s "$work/points.txt") / 1000000))"
printf 'read only, GPX:              %.3f s\n' "$gpx_read"
printf 'read only, ASCII:            %.3f s\n' "$ascii_read"
printf 'read and convert, GPX:       %.3f s\n' "$gpx_convert"
printf 'read and convert, ASCII:     %.3f s\n' "$ascii_convert"
printf 'ratio GPX / ASCII, convert:  %.2f\n' "$(echo "$gpx_convert / $ascii_convert" | bc -l)"
printf '%-29s%s KiB\n' "peak memory GPX, 10000:" "$(peak_kb "$work/small.gpx")"
printf '%-29s%s KiB\n' "peak memory GPX, $points:" "$(peak_kb "$work/points.gpx")"
