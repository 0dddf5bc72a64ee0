#!/usr/bin/env bash
# Times `quelbex-convert file` with one thread and with two against PROJ's cct on the same N
# points spread over the Czech Republic (ASCII layout, 9 decimals, like a GPS export): forward
# with both methods, the way back (`file --inverse` on the S-JTSK result against `cct -I`), the
# same points as a spreadsheet's CSV and with heights (`--method cuzk --heights`), the GPX layout
# on the same points as a track, and the window's file command (every line flushed);
# then the peak memory. Each conversion is also given as a multiple of a durable copy timed in the
# same run: its input read, and an output of its result's size written and synced, the least any
# conversion to a file on this disk can take. Each time is the shortest of REPEAT runs (default 3), with the processor
# time of that run: the machine may be shared, and the shortest run is the one least disturbed.
#   bench/file_bench.sh [N]          (default 1000000)
# BUILD_DIR picks the build folder (default build-release; configured with the "release" preset
# if missing). CCT_RUNS sets how often cct runs (default REPEAT).
set -euo pipefail

points="${1:-1000000}"
repeat="${REPEAT:-3}"
cct_runs="${CCT_RUNS:-$repeat}"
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

# Latitude 48.6-51.0, longitude 12.1-18.8 degrees; the same points as "lat lon 0 0" for cct and
# as a GPX track (ten segments, elevation and time, as receivers write it).
generate() {
    awk -v n="$1" -v ascii="$2" -v proj="$3" -v gpx="$4" 'BEGIN {
        srand(20240611);
        print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" > gpx;
        print "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">" > gpx;
        print "<trk><name>bench</name>" > gpx;
        per = int((n + 9) / 10);
        for (i = 1; i <= n; i++) {
            lat = 48.6 + rand() * 2.4; lon = 12.1 + rand() * 6.7;
            printf "%d, %.9f, %.9f\n", i, lon, lat > ascii;
            printf "%.9f %.9f 0 0\n", lat, lon > proj;
            if ((i - 1) % per == 0) { if (i > 1) print "</trkseg>" > gpx; print "<trkseg>" > gpx; }
            s = i % 86400;
            printf "<trkpt lat=\"%.9f\" lon=\"%.9f\"><ele>%.1f</ele><time>2024-06-11T%02d:%02d:%02dZ</time></trkpt>\n",
                lat, lon, 200 + i % 1400, int(s / 3600), int(s / 60) % 60, s % 60 > gpx;
        }
        print "</trkseg></trk></gpx>" > gpx;
    }'
}
generate "$points" "$work/points.txt" "$work/points.cct" "$work/points.gpx"
generate 10000 "$work/small.txt" "$work/small.cct" "$work/small.gpx"

pipeline="+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg \
+xy_out=rad +step +proj=cart +a=6378137 +rf=298.257223563 +step +proj=helmert +x=-570.69 \
+y=-85.69 +z=-462.84 +rx=4.99821 +ry=1.58676 +rz=5.26110 +s=-3.543 \
+convention=coordinate_frame +step +inv +proj=cart +a=6377397.15508 +rf=299.152812853 \
+step +proj=krovak +ellps=bessel +czech +step +proj=axisswap +order=2,1"

# Runs "$@" $runs times (default $repeat) and prints the shortest wall-clock time and, after a
# space, the processor time (user and system) of that run, in seconds. Exit status 1 is the
# points outside the ČÚZK table, reported on standard error.
shortest() {
    local runs="${RUNS:-$repeat}" best="" cpu="" status
    for ((run = 0; run < runs; run++)); do
        status=0
        /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" 2>"$work/stderr" || status=$?
        [[ $status -le 1 ]] || { cat "$work/stderr" >&2; exit 1; }
        read -r wall user system < <(tail -n 1 "$work/time")
        if [[ -z $best ]] || (($(echo "$wall < $best" | bc -l))); then
            best=$wall
            cpu=$(echo "$user + $system" | bc -l)
        fi
    done
    echo "$best $cpu"
}
# The durable copy for a conversion, timed: copy INPUT RESULT (the input read from the page cache
# as the conversion reads it, the result's bytes written over the last copy and synced).
copy() {
    shortest sh -c "cat '$1' >/dev/null && dd if='$2' of='$work/copy' bs=1M conv=fsync status=none"
}
# quelbex-convert file with $1 threads, timed: ours THREADS ARGS...
ours() {
    shortest env QUELBEX_THREADS="$1" "$convert" file --force "${@:2}"
}
# cct with the pipeline, timed: theirs OPTIONS INPUT OUTPUT
theirs() {
    RUNS=$cct_runs shortest sh -c "cct $1 $pipeline <'$2' >'$3'"
}

cat "$work/points.txt" "$work/points.cct" "$work/points.gpx" >/dev/null  # warm the page cache
# The inputs just written to the disk first: the output's fsync flushes the disk's whole write
# cache, and would otherwise wait for the generated inputs' 170 MB too.
sync
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

forward1=$(ours 1 "$work/points.txt" "$work/result1.csv")
forward2=$(ours 2 "$work/points.txt" "$work/result.csv")
cmp -s "$work/result1.csv" "$work/result.csv" || { echo "1 and 2 threads differ" >&2; exit 1; }
[[ $(wc -l <"$work/result.csv") -eq $points ]] || { echo "lines missing" >&2; exit 1; }
forward_cct=$(theirs "-d 6" "$work/points.cct" "$work/result.cct")
forward_copy=$(copy "$work/points.txt" "$work/result.csv")

cuzk1=$(ours 1 --method cuzk "$work/points.txt" "$work/cuzk1.csv")
cuzk2=$(ours 2 --method cuzk "$work/points.txt" "$work/cuzk.csv")
cmp -s "$work/cuzk1.csv" "$work/cuzk.csv" || { echo "1 and 2 threads differ (cuzk)" >&2; exit 1; }
cuzk_lines=$(wc -l <"$work/cuzk.csv")
cuzk_copy=$(copy "$work/points.txt" "$work/cuzk.csv")

# The way back on the same points: the S-JTSK result ("id,X,Y,") and, for cct -I, "X Y 0 0".
awk -F, '{ printf "%s %s 0 0\n", $2, $3 }' "$work/result.csv" >"$work/result.cct.in"
cat "$work/result.csv" "$work/result.cct.in" >/dev/null
sync
back1=$(ours 1 --inverse "$work/result.csv" "$work/back1.txt")
back2=$(ours 2 --inverse "$work/result.csv" "$work/back.txt")
cmp -s "$work/back1.txt" "$work/back.txt" || { echo "1 and 2 threads differ (back)" >&2; exit 1; }
[[ $(wc -l <"$work/back.txt") -eq $points ]] || { echo "lines missing on the way back" >&2; exit 1; }
back_cct=$(theirs "-I -d 9" "$work/result.cct.in" "$work/back.cct")
back_copy=$(copy "$work/result.csv" "$work/back.txt")
back_cuzk1=$(ours 1 --inverse --method cuzk "$work/cuzk.csv" "$work/back_cuzk1.txt")
back_cuzk2=$(ours 2 --inverse --method cuzk "$work/cuzk.csv" "$work/back_cuzk.txt")
cmp -s "$work/back_cuzk1.txt" "$work/back_cuzk.txt" || { echo "1 and 2 threads differ (back, cuzk)" >&2; exit 1; }

# The same points as a Czech spreadsheet's CSV (semicolons, decimal commas, a title line), and
# with ETRS89 heights by the ČÚZK method.
awk -F', ' 'BEGIN { print "Bod;Délka;Šířka" } { gsub(/\./, ",", $2); gsub(/\./, ",", $3); print $1 ";" $2 ";" $3 }' \
    "$work/points.txt" >"$work/points.csv"
awk '{ printf "%s, %.3f\n", $0, (NR % 1600) + 0.5 }' "$work/points.txt" >"$work/heights.txt"
sync
csv1=$(ours 1 --layout csv "$work/points.csv" "$work/csv1.csv")
csv2=$(ours 2 --layout csv "$work/points.csv" "$work/csv.csv")
cmp -s "$work/csv1.csv" "$work/csv.csv" || { echo "1 and 2 threads differ (csv)" >&2; exit 1; }
cmp -s "$work/csv.csv" "$work/result.csv" || { echo "CSV and ASCII layouts differ" >&2; exit 1; }
heights1=$(ours 1 --method cuzk --heights "$work/heights.txt" "$work/heights1.csv")
heights2=$(ours 2 --method cuzk --heights "$work/heights.txt" "$work/heights.csv")
cmp -s "$work/heights1.csv" "$work/heights.csv" || { echo "1 and 2 threads differ (heights)" >&2; exit 1; }
heights_copy=$(copy "$work/heights.txt" "$work/heights.csv")

# GPX input is parsed as one stream (expat) on one thread; with two, the records are converted
# in blocks on the others.
gpx1=$(ours 1 --layout gpx "$work/points.gpx" "$work/gpx1.csv")
gpx2=$(ours 2 --layout gpx "$work/points.gpx" "$work/gpx.csv")
cmp -s "$work/gpx1.csv" "$work/gpx.csv" || { echo "1 and 2 threads differ (gpx)" >&2; exit 1; }
cut -d, -f2- "$work/gpx.csv" | cut -d, -f1,2 >"$work/gpx.xy"
cut -d, -f2- "$work/result.csv" | cut -d, -f1,2 >"$work/ascii.xy"
cmp -s "$work/gpx.xy" "$work/ascii.xy" || { echo "GPX and ASCII layouts differ" >&2; exit 1; }

window=$("$build/bench/window_file_command_bench" "$work/points.txt" "$work/window.csv")
cmp -s "$work/result.csv" "$work/window.csv" || { echo "window and command line differ" >&2; exit 1; }

peak_kb() {  # maximum resident set of quelbex-convert file with $1 threads, in KiB
    QUELBEX_THREADS="$1" /usr/bin/time -v "$convert" file --force "${@:2}" "$work/peak.csv" \
        2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

ns() { echo "$1 * 1000000000 / $points" | bc -l; }
line() {  # label, "wall cpu"
    local wall cpu
    read -r wall cpu <<<"$2"
    printf '%-42s%6.2f s (%4.0f ns/point), processor %5.2f s\n' "$1" "$wall" "$(ns "$wall")" "$cpu"
}
wall() { echo "${1%% *}"; }
ratio() { echo "$(wall "$1") / $(wall "$2")" | bc -l; }
# A conversion against its durable copy: label, one thread, two threads, copy.
against_copy() {
    line "durable copy, ${1}:" "$4"
    printf '%-42s%6.2f / %.2f\n' "${1} / durable copy, 1 / 2 threads:" "$(ratio "$2" "$4")" \
        "$(ratio "$3" "$4")"
}

printf 'points: %d; shortest wall-clock time of %d runs (cct: %d)\n' "$points" "$repeat" "$cct_runs"
printf 'load average (1, 5, 15 min) before and after: %s; %s; processors: %s\n' "$load_before" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)"
line 'file, 1 thread:' "$forward1"
line 'file, 2 threads:' "$forward2"
line 'cct -d 6:' "$forward_cct"
printf '%-42s%6.1f / %.1f\n' 'cct / file, 1 / 2 threads:' "$(ratio "$forward_cct" "$forward1")" \
    "$(ratio "$forward_cct" "$forward2")"
line 'file --method cuzk, 1 thread:' "$cuzk1"
line 'file --method cuzk, 2 threads:' "$cuzk2"
printf '%-42s%6.2f / %.2f (%d of %d points in the table)\n' 'cuzk / published, 1 / 2 threads:' \
    "$(ratio "$cuzk1" "$forward1")" "$(ratio "$cuzk2" "$forward2")" "$cuzk_lines" "$points"
line 'file --inverse, 1 thread:' "$back1"
line 'file --inverse, 2 threads:' "$back2"
line 'cct -I -d 9:' "$back_cct"
printf '%-42s%6.1f / %.1f\n' 'cct -I / file --inverse, 1 / 2 threads:' \
    "$(ratio "$back_cct" "$back1")" "$(ratio "$back_cct" "$back2")"
printf '%-42s%6.2f / %.2f\n' 'back / forward, 1 / 2 threads:' "$(ratio "$back1" "$forward1")" \
    "$(ratio "$back2" "$forward2")"
line 'file --inverse --method cuzk, 1 thread:' "$back_cuzk1"
line 'file --inverse --method cuzk, 2 threads:' "$back_cuzk2"
line 'file --layout csv, 1 thread:' "$csv1"
line 'file --layout csv, 2 threads:' "$csv2"
line 'file --method cuzk --heights, 1 thread:' "$heights1"
line 'file --method cuzk --heights, 2 threads:' "$heights2"
printf '%-42s%6.2f / %.2f\n' 'heights / cuzk, 1 / 2 threads:' "$(ratio "$heights1" "$cuzk1")" \
    "$(ratio "$heights2" "$cuzk2")"
against_copy 'forward' "$forward1" "$forward2" "$forward_copy"
against_copy 'back' "$back1" "$back2" "$back_copy"
against_copy 'cuzk' "$cuzk1" "$cuzk2" "$cuzk_copy"
against_copy 'cuzk --heights' "$heights1" "$heights2" "$heights_copy"
line 'file --layout gpx, 1 thread:' "$gpx1"
line 'file --layout gpx, 2 threads:' "$gpx2"
printf '%-42s%6.2f s\n' 'window file command (line flush):' "$window"
printf '%-42s%s KiB\n' "peak memory, 10000 points, 2 threads:" "$(peak_kb 2 "$work/small.txt")"
printf '%-42s%s KiB\n' "peak memory, $points points, 1 thread:" "$(peak_kb 1 "$work/points.txt")"
printf '%-42s%s KiB\n' "the same, 2 threads:" "$(peak_kb 2 "$work/points.txt")"
printf '%-42s%s KiB\n' "the same, --method cuzk:" "$(peak_kb 2 "$work/points.txt" --method cuzk)"
printf '%-42s%s KiB\n' "the same, --inverse:" "$(peak_kb 2 "$work/result.csv" --inverse)"
printf '%-42s%s KiB\n' "the same, --layout gpx, 1 thread:" \
    "$(peak_kb 1 "$work/points.gpx" --layout gpx)"
printf '%-42s%s KiB\n' "the same, --layout gpx:" "$(peak_kb 2 "$work/points.gpx" --layout gpx)"
printf '%-42s%s KiB\n' "the same, --layout csv:" "$(peak_kb 2 "$work/points.csv" --layout csv)"
