#!/usr/bin/env bash
# windows_zip_test.sh CMAKE BUILD_DIR SCRATCH VERSION GUI SOURCE_DIR C_COMPILER EMULATOR...
# Builds the Windows zip as dev.sh does (target windows-zip), checks the names in it (the Czech
# one marked as UTF-8, so that Windows' own unpacking shows "ČTIMNE.txt"), unpacks it and checks
# the Czech readme: CR LF line ends and the ČÚZK table's credit; then builds the C library's
# example against the zip's header, import library and DLL alone and runs it under EMULATOR.
# Any failure ends the script with a message and status 1.
set -euo pipefail

cmake="$1" build="$2" scratch="$3" version="$4" gui="$5" source="$6" cc="$7"
shift 7

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --build "$build" --target windows-zip >/dev/null || fail "the target windows-zip failed"
zip="$build/quelbex-$version-windows-x86_64.zip"
[[ -f "$zip" ]] || fail "no $zip"

expected=(Quelbex/quelbex-convert.exe Quelbex/ČTIMNE.txt Quelbex/doc/quelbex/cuzk_table.md
    Quelbex/doc/quelbex/cuzk_CR-2005.md Quelbex/quelbex.dll Quelbex/include/quelbex.h
    Quelbex/lib/libquelbex.dll.a)
[[ "$gui" == 1 ]] && expected+=(Quelbex/Quelbex.exe)
[[ -f "$source/LICENSE" ]] && expected+=(Quelbex/LICENSE.txt)
names=$("$cmake" -E tar tf "$zip")
for name in "${expected[@]}"; do
    grep -qxF "$name" <<<"$names" || fail "$name is not in the zip; it holds: $names"
done

# The general-purpose flags of each entry's local header (2 bytes at offset 6 after "PK\3\4"):
# bit 11 says the name is UTF-8.
utf8_flag=$(LC_ALL=C grep -obUaP 'PK\x03\x04' "$zip" | while IFS=: read -r offset _; do
    name_length=$(od -An -tu2 -j $((offset + 26)) -N2 "$zip" | tr -d ' ')
    name=$(dd if="$zip" bs=1 skip=$((offset + 30)) count="$name_length" 2>/dev/null)
    if [[ "$name" == Quelbex/ČTIMNE.txt ]]; then
        flags=$(od -An -tu2 -j $((offset + 6)) -N2 "$zip" | tr -d ' ')
        echo $(((flags >> 11) & 1))
    fi
done)
[[ "$utf8_flag" == 1 ]] || fail "the name ČTIMNE.txt is not marked as UTF-8 (flag: '$utf8_flag')"

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$scratch" && "$cmake" -E tar xf "$zip") || fail "the zip doesn't unpack"
readme="$scratch/Quelbex/ČTIMNE.txt"
grep -q "Quelbex $version" "$readme" || fail "ČTIMNE.txt doesn't name the version"
grep -q "CC BY 4.0" "$readme" && grep -q "© ČÚZK" "$readme" || fail "ČTIMNE.txt has no ČÚZK credit"
[[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || fail "ČTIMNE.txt has lines without CR LF"
bash "$source/tests/library/c_example_test.sh" "$cc" "$scratch/Quelbex/include" \
    "$scratch/Quelbex/lib" "$source/docs/library.md" "$scratch/c_example" "$@" ||
    fail "the C example does not build or run against the zip's library"
echo "the zip holds: $names"
