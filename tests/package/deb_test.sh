#!/usr/bin/env bash
# deb_test.sh CPACK BUILD_DIR SCRATCH VERSION GUI
# Makes the Debian package as docs/building.md says (cpack -G DEB in the build folder, here with the
# output sent to SCRATCH), checks its name, control fields and files, unpacks it with dpkg -x and
# runs the unpacked quelbex-convert. Any failure ends the script with a message and status 1.
set -euo pipefail

cpack="$1" build="$2" scratch="$3" version="$4" gui="$5"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && "$cpack" -G DEB -B "$scratch") || fail "cpack -G DEB failed"

deb="$scratch/quelbex_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb; cpack made: $(ls "$scratch")"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quelbex ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)'"
[[ "$(field Maintainer)" == "Quelbex developers" ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n "$(field Description)" ]] || fail "no Description"
depends="$(field Depends)"
# Computed from the programs: the C and C++ runtimes always, Qt's widgets with the window.
[[ "$depends" == *libc6* && "$depends" == *libstdc++6* ]] || fail "Depends is '$depends'"
if [[ "$gui" == 1 ]]; then
    [[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks Qt widgets: '$depends'"
fi

root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
# The ČÚZK table is compiled into the programs; its credit and licence ship beside them.
credit=usr/share/doc/quelbex/cuzk_table.md
files=(usr/bin/quelbex-convert "$credit")
if [[ "$gui" == 1 ]]; then
    files+=(usr/bin/Quelbex usr/share/applications/quelbex.desktop
        usr/share/icons/hicolor/scalable/apps/quelbex.svg)
fi
for file in "${files[@]}"; do
    [[ -s "$root/$file" ]] || fail "the package lacks /$file"
done
for program in "$root"/usr/bin/*; do
    [[ -x "$program" ]] || fail "$program is not executable"
    # A run path into the build folder would make the program work here and nowhere else.
    if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$program looks for libraries in the build folder"
    fi
done

out="$("$root/usr/bin/quelbex-convert" point 50.465671925 14.3986261361111)" ||
    fail "the installed quelbex-convert failed"
# The example of docs/command-line.md: names exact, values to 1 mm and 1e-9 degrees.
expected='WgsX 3940268.3975135884 1e-3
WgsY 1011588.2631317027 1e-3
WgsZ 4895922.752012652 1e-3
BesselX 3939671.885794367 1e-3
BesselY 1011517.1244549564 1e-3
BesselZ 4895448.3647382725 1e-3
LatBessel 50.466498659634894 1e-9
LonBessel 14.399744996671318 1e-9
KrovakX 1001120.1679404435 1e-3
KrovakY 738666.7817861433 1e-3'
verdict="$(awk -F'\t' -v expected="$expected" '
    BEGIN { n = split(expected, rows, "\n") }
    {
        split(rows[NR], want, " ")
        if (NF != 2 || $1 != want[1]) {
            print "line " NR " is \"" $0 "\", wanted " want[1]; bad = 1; exit 1
        }
        d = $2 - want[2]; if (d < 0) d = -d
        if (d > want[3]) { print want[1] " is " $2 ", wanted " want[2]; bad = 1; exit 1 }
    }
    END { if (!bad && NR != n) { print NR " lines, wanted " n; exit 1 } }' <<<"$out")" ||
    fail "installed quelbex-convert: $verdict"
grep -qF '© ČÚZK' "$root/$credit" && grep -qF 'CC BY 4.0' "$root/$credit" ||
    fail "/$credit lacks the table's credit"

# The ČÚZK method needs nothing but the program: the first reference point within 0.1 mm, and
# a point in Wien, outside the table, refused.
out="$("$root/usr/bin/quelbex-convert" point --method cuzk 50.465671925 14.3986261361111)" ||
    fail "the installed quelbex-convert failed with --method cuzk"
verdict="$(awk -F'\t' '
    $1 == "KrovakX" { x = $2 - 1001120.056608 } $1 == "KrovakY" { y = $2 - 738666.732107 }
    END {
        if (x == "" || y == "" || x > 1e-4 || x < -1e-4 || y > 1e-4 || y < -1e-4) {
            print "KrovakX, KrovakY off by " x ", " y; exit 1
        }
    }' <<<"$out")" || fail "installed quelbex-convert --method cuzk: $verdict"
if err="$("$root/usr/bin/quelbex-convert" point --method cuzk 48.2082 16.3738 2>&1)"; then
    fail "the installed quelbex-convert converted a point in Wien with --method cuzk"
fi
[[ "$err" == *"mimo oblast opravné tabulky ČÚZK"* ]] || fail "Wien refused with '$err'"
echo "$deb installs and converts"
