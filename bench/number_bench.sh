#!/usr/bin/env bash
# Instructions per number of the number reader and the fixed-point writer against the standard
# library's std::from_chars and std::to_chars (six decimals) on the same N numbers (default
# 200000; GPS degrees with nine decimals), counted by callgrind (Debian package valgrind). Counts
# of instructions, unlike times, do not depend on what else the machine is doing.
#   bench/number_bench.sh [N]
# BUILD_DIR picks the build folder (default build-release; configured with the "release" preset
# if missing).
set -euo pipefail

numbers="${1:-200000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target number_bench >/dev/null
command -v valgrind >/dev/null || { echo "valgrind (Debian package valgrind) is missing" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

instructions() {  # the program's instructions in mode $1
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$build/bench/number_bench" "$1" \
        "$numbers" >/dev/null 2>"$work/log"
    awk '/^summary:/ { print $2 }' "$work/out"
}

base=$(instructions none)
per() { echo "($(instructions "$1") - $base) / $numbers" | bc -l; }
printf 'numbers: %d\n' "$numbers"
printf '%-40s%6.0f instructions\n' 'ReadDecimalNumber:' "$(per read)"
printf '%-40s%6.0f instructions\n' 'std::from_chars:' "$(per from_chars)"
printf '%-40s%6.0f instructions\n' 'PutFixed (6 decimals, into the buffer):' "$(per write)"
printf '%-40s%6.0f instructions\n' 'std::to_chars (fixed, 6):' "$(per to_chars)"
