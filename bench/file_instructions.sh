#!/usr/bin/env bash
# Instructions per line of `quelbex-convert file`, counted by callgrind (Debian package valgrind):
# unlike times, they do not depend on what else the machine is doing. N points over the Czech
# Republic (default 100000, ASCII layout, 9 decimals): forward by the published method on one
# thread and on two (the work of both threads counted), the ČÚZK method on the points that lie in
# its table (and the published method on the same points), the same with ETRS89 heights
# (`--heights`), the way back (both methods on the pairs of those points), and the same points as
# a GPX track on one thread and on two.
#   bench/file_instructions.sh [N]
# BUILD_DIR picks the build folder (default build-release; configured with the "release" preset
# if missing).
set -euo pipefail

points="${1:-100000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target quelbex-convert >/dev/null
convert="$build/cli/quelbex-convert"
command -v valgrind >/dev/null || { echo "valgrind (Debian package valgrind) is missing" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

awk -v n="$points" -v gpx="$work/points.gpx" 'BEGIN {
    srand(20240611);
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" > gpx;
    print "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">" > gpx;
    print "<trk><name>bench</name><trkseg>" > gpx;
    for (i = 1; i <= n; i++) {
        lon = 12.1 + rand() * 6.7; lat = 48.6 + rand() * 2.4;
        printf "%d, %.9f, %.9f\n", i, lon, lat;
        s = i % 86400;
        printf "<trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>%.1f</ele><time>2024-06-11T%02d:%02d:%02dZ</time></trkpt>\n",
            lat, lon, 200 + i % 1400, int(s / 3600), int(s / 60) % 60, s % 60 > gpx;
    }
    print "</trkseg></trk></gpx>" > gpx;
}' >"$work/points.txt"

# Instructions of every thread of `quelbex-convert file` with $1 threads and the rest as its
# arguments, divided by the lines of the input ($2 from the end), or by UNITS when set.
per_line() {
    local threads="$1" input="${*: -2:1}"
    rm -f "$work"/callgrind.*
    QUELBEX_THREADS="$threads" valgrind --tool=callgrind --separate-threads=no \
        --callgrind-out-file="$work/callgrind.out" "$convert" file --force "${@:2}" \
        >/dev/null 2>"$work/log" || [[ $? -le 1 ]]
    echo "$(awk '/^summary:/ { print $2 }' "$work/callgrind.out") / ${UNITS:-$(wc -l <"$input")}" | bc -l
}

forward1=$(per_line 1 "$work/points.txt" "$work/forward.csv")
forward2=$(per_line 2 "$work/points.txt" "$work/forward2.csv")
cmp -s "$work/forward.csv" "$work/forward2.csv" || { echo "1 and 2 threads differ" >&2; exit 1; }
per_line 1 --method cuzk "$work/points.txt" "$work/cuzk.csv" >/dev/null
awk -F, 'NR == FNR { inside[$1] = 1; next } ($1 in inside)' "$work/cuzk.csv" \
    "$work/points.txt" >"$work/inside.txt"
inside_published=$(per_line 1 "$work/inside.txt" "$work/inside.csv")
inside_cuzk=$(per_line 1 --method cuzk "$work/inside.txt" "$work/inside_cuzk.csv")
awk '{ printf "%s, %.3f\n", $0, (NR % 1600) + 0.5 }' "$work/inside.txt" >"$work/inside_heights.txt"
inside_heights=$(per_line 1 --method cuzk --heights "$work/inside_heights.txt" "$work/heights.csv")
back=$(per_line 1 --inverse "$work/forward.csv" "$work/back.txt")
inside_back=$(per_line 1 --inverse "$work/inside_cuzk.csv" "$work/inside_back.txt")
inside_back_cuzk=$(per_line 1 --inverse --method cuzk "$work/inside_cuzk.csv" "$work/back_cuzk.txt")
# per point of the GPX track
gpx1=$(UNITS=$points per_line 1 --layout gpx "$work/points.gpx" "$work/gpx1.csv")
gpx2=$(UNITS=$points per_line 2 --layout gpx "$work/points.gpx" "$work/gpx2.csv")
cmp -s "$work/gpx1.csv" "$work/gpx2.csv" || { echo "1 and 2 threads differ (gpx)" >&2; exit 1; }

printf 'lines: %d (%d of them in the ČÚZK table)\n' "$points" "$(wc -l <"$work/inside.txt")"
printf '%-44s%6.0f\n' 'file, 1 thread:' "$forward1"
printf '%-44s%6.0f (both threads)\n' 'file, 2 threads:' "$forward2"
printf '%-44s%6.0f\n' 'file, points in the table:' "$inside_published"
printf '%-44s%6.0f (%.2f times)\n' 'file --method cuzk, points in the table:' "$inside_cuzk" \
    "$(echo "$inside_cuzk / $inside_published" | bc -l)"
printf '%-44s%6.0f (%.2f times without)\n' 'file --method cuzk --heights, in the table:' \
    "$inside_heights" "$(echo "$inside_heights / $inside_cuzk" | bc -l)"
printf '%-44s%6.0f (%.2f times the forward)\n' 'file --inverse:' "$back" \
    "$(echo "$back / $forward1" | bc -l)"
printf '%-44s%6.0f\n' 'file --inverse, pairs in the table:' "$inside_back"
printf '%-44s%6.0f (%.2f times)\n' 'file --inverse --method cuzk, in the table:' \
    "$inside_back_cuzk" "$(echo "$inside_back_cuzk / $inside_back" | bc -l)"
printf '%-44s%6.0f per point\n' 'file --layout gpx, 1 thread:' "$gpx1"
printf '%-44s%6.0f per point (both threads)\n' 'file --layout gpx, 2 threads:' "$gpx2"
