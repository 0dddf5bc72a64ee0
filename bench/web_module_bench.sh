#!/usr/bin/env bash
# The WebAssembly module: its size (the .wasm with both ČÚZK grids, and gzipped as a server sends
# it), and N points (default 1000000) through convertFile in Node against the native
# `quelbex-convert file` on one thread, in the same run, forward with both methods; the module's
# memory at the end, and whether both gave the same bytes. The machine may be shared: the load
# average is printed before and after. Each time is the shortest of REPEAT runs (default 3). The module comes from
# build-web (./dev.sh web), the native program from BUILD_DIR (default build-release; configured
# with the "release" preset if missing).
#   bench/web_module_bench.sh [N]
# With LARGE_MB=200 a file of that many megabytes is also streamed through the module, and the
# module's memory after it reported.
set -euo pipefail

points="${1:-1000000}"
repeat="${REPEAT:-3}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
package="$root/build-web/web/module/package"

[[ -f "$package/quelbex-core.wasm" ]] || { echo "build the module first: ./dev.sh web" >&2; exit 2; }
if [[ ! -x "$build/cli/quelbex-convert" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target quelbex-convert >/dev/null
convert="$build/cli/quelbex-convert"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "id, lon, lat" over the Czech Republic, 9 decimals, as a GPS export.
generate() {
    awk -v n="$1" 'BEGIN { srand(20240611);
        for (i = 1; i <= n; i++) printf "%d, %.9f, %.9f\n", i, 12.1 + rand() * 6.7, 48.6 + rand() * 2.4 }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
wasm="$package/quelbex-core.wasm"
echo "quelbex-core.wasm: $(stat -c %s "$wasm") bytes, gzip -9: $(gzip -9 -c "$wasm" | wc -c) bytes"
echo "quelbex-core.mjs: $(stat -c %s "$package/quelbex-core.mjs") bytes, quelbex.js: $(stat -c %s "$package/quelbex.js") bytes"

generate "$points" >"$work/in.txt"
echo "$points points, $(stat -c %s "$work/in.txt") bytes"

# The shortest wall time of $repeat runs of the command, and the processor time (user and
# system) of that run, in milliseconds: "wall cpu".
shortest() {
    local best="" cpu=""
    for ((i = 0; i < repeat; i++)); do
        local begin end
        begin=$(date +%s%N)
        # exit status 1: points outside the ČÚZK table, reported and skipped
        /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1 || [[ $? -eq 1 ]]
        end=$(date +%s%N)
        local ms=$(((end - begin) / 1000000))
        if [[ -z "$best" || $ms -lt $best ]]; then
            best=$ms
            cpu=$(tail -n 1 "$work/time" | awk '{ printf "%d", ($1 + $2) * 1000 }')
        fi
    done
    echo "$best $cpu"
}

for method in published cuzk; do
    read -r native native_cpu < <(shortest env QUELBEX_THREADS=1 "$convert" file --force \
        --method "$method" "$work/in.txt" "$work/out.csv")
    report=$(node "$root/bench/web_module_bench.mjs" "$package" "$work/in.txt" "$repeat" \
        "{\"method\": \"$method\"}")
    node "$root/tests/web/convert_file.mjs" "$package" --method "$method" "$work/in.txt" \
        "$work/web.csv" 2>/dev/null || [[ $? -eq 1 ]]
    same=$(cmp -s "$work/out.csv" "$work/web.csv" && echo "same bytes" || echo "DIFFERENT BYTES")
    field() { echo "$report" | sed "s/.*\"$1\":\([0-9]*\).*/\1/"; }
    echo "--method $method: native one thread ${native} ms (cpu ${native_cpu} ms); module $report"
    echo "  module/native: wall $(awk -v a="$(field bytesMs)" -v b="$native" 'BEGIN { printf "%.2f", a / b }')," \
        "cpu $(awk -v a="$(field bytesCpuMs)" -v b="$native_cpu" 'BEGIN { printf "%.2f", a / b }'); $same"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

if [[ -n "${LARGE_MB:-}" ]]; then
    lines=$((LARGE_MB * 1024 * 1024 / 35))
    generate "$lines" >"$work/large.txt"
    echo "large: $(stat -c %s "$work/large.txt") bytes streamed"
    node "$root/bench/web_module_bench.mjs" "$package" "$work/large.txt" 0
fi
