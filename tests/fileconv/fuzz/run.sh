#!/usr/bin/env bash
# Builds the readers' fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in its own build folder (build-fuzz, the "fuzz" preset of CMakePresets.json) and runs it for
# SECONDS (default 30). Exits non-zero on any crash, sanitizer report or broken invariant; the
# failing input is left in the build folder.
set -euo pipefail

seconds="${1:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$build" --target fileconv_fuzz

# Seeds: the fixture files, each behind a two-byte choice of layout and options (the top bit
# of the first byte picks the GPX or the spreadsheet reader).
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
for file in "$root"/tests/fileconv/data/*.txt; do
    name="$(basename "$file" .txt)"
    case "$name" in waypoint*) choice='\x03' ;; *) choice='\x1e' ;; esac
    { printf "$choice\\x47"; cat "$file"; } >"$corpus/seed-$name"
done
# GPX also compares its records converted in blocks on two threads (the second byte's high half
# sets the block size), bit 3 of the first byte by the ČÚZK method.
for file in "$root"/tests/fileconv/data/gpx/*.gpx; do
    { printf '\x80\x47'; cat "$file"; } >"$corpus/seed-$(basename "$file" .gpx)"
    { printf '\x8c\x07'; cat "$file"; } >"$corpus/seed-cuzk-$(basename "$file" .gpx)"
done
for file in "$root"/tests/fileconv/data/csv/*.csv; do
    { printf '\x81\x47'; cat "$file"; } >"$corpus/seed-$(basename "$file" .csv)"
done
# Files with heights: ASCII lines (heights are compared in blocks for every line layout) and the
# spreadsheet's CSV with heights (bit 3 of the first byte).
for file in "$root"/tests/fileconv/data/heights/*.txt; do
    { printf '\x1e\x47'; cat "$file"; } >"$corpus/seed-heights-$(basename "$file" .txt)"
done
for file in "$root"/tests/fileconv/data/heights/*.csv; do
    { printf '\x8d\x47'; cat "$file"; } >"$corpus/seed-heights-$(basename "$file" .csv)"
done
# The reader of typed and pasted points (first byte with bits 7 and 1).
seed=0
for text in "N 50° 27.940 E 014° 23.918" "50°27′56,419″ s. š., 14°23′55,054″ v. d." \
    "14.3986261E, 50.4656719N" "Y: 738666,78, X: 1001120,17" "-738 666.78 -1 001 120.17"; do
    { printf '\x82\x00'; printf '%s' "$text"; } >"$corpus/seed-notation-$((seed += 1))"
done

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/fileconv/fileconv_fuzz" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
