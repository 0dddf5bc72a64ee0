#!/usr/bin/env bash
# deb_test.sh SCRATCH VERSION GUI SOURCE_DIR
# Checks the package that deb_build.sh made in SCRATCH: its name, control fields and files, the
# copyright and changelog as Debian wants them; then unpacks it with dpkg -x and runs the
# unpacked quelbex-convert. Any failure ends the script with a message and status 1.
set -euo pipefail

scratch="$1" version="$2" gui="$3" source="$4"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

debs=("$scratch"/quelbex_*.deb)
deb="${debs[0]}"
[[ -f "$deb" ]] || fail "no package in $scratch"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quelbex ]] || fail "Package is '$(field Package)'"
# A Debian revision after the upstream version; the changelog's newest entry names the same.
debian_version="$(field Version)"
[[ "$debian_version" == "$version"-* ]] || fail "Version is '$debian_version'"
[[ "$(basename "$deb")" == "quelbex_${debian_version}_$(dpkg --print-architecture).deb" ]] ||
    fail "the package is called $(basename "$deb")"
maintainer="$(field Maintainer)"
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer is '$maintainer'"
[[ -n "$(field Description)" ]] || fail "no Description"
depends="$(field Depends)"
# Computed from the programs: the C and C++ runtimes always, Qt's widgets with the window.
[[ "$depends" == *libc6* && "$depends" == *libstdc++6* ]] || fail "Depends is '$depends'"
if [[ "$gui" == 1 ]]; then
    [[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks Qt widgets: '$depends'"
fi

root="$scratch/root"
rm -rf "$root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
# The ČÚZK table and quasigeoid are compiled into the programs; their credits and licences ship
# beside them.
doc=usr/share/doc/quelbex
credit=$doc/cuzk_table.md
quasigeoid_credit=$doc/cuzk_CR-2005.md
man=usr/share/man/man1
files=(usr/bin/quelbex-convert "$credit" "$quasigeoid_credit" "$doc/copyright"
    "$doc/changelog.Debian.gz" "$man/quelbex-convert.1.gz"
    usr/share/bash-completion/completions/quelbex-convert)
if [[ "$gui" == 1 ]]; then
    files+=(usr/bin/Quelbex usr/share/applications/quelbex.desktop
        usr/share/icons/hicolor/scalable/apps/quelbex.svg "$man/quelbex.1.gz" "$man/Quelbex.1.gz"
        usr/share/metainfo/io.github.quelbex.quelbex.metainfo.xml)
fi
for file in "${files[@]}"; do
    [[ -s "$root/$file" ]] || fail "the package lacks /$file"
done
# Compressed as Debian wants: the most, and with no file name or time in the header (gzip -9n),
# so that two builds of the same sources give the same package.
while IFS= read -r -d '' gz; do
    header="$(od -An -tx1 -N8 "$gz" | tr -d ' \n')"
    # Bytes 1-3: the gzip magic and deflate; byte 4: flags, no FNAME (0x08); bytes 5-8: no time.
    [[ "${header:0:6}" == 1f8b08 && $((0x${header:6:2} & 0x08)) -eq 0 &&
        "${header:8:8}" == 00000000 ]] || fail "/${gz#"$root"/} keeps a name or time: $header"
    gzip -t "$gz" || fail "/${gz#"$root"/} is not whole"
done < <(find "$root" -name '*.gz' -type f -print0)
[[ "$gui" != 1 || "$(readlink "$root/$man/Quelbex.1.gz")" == quelbex.1.gz ]] ||
    fail "/$man/Quelbex.1.gz does not lead to quelbex.1.gz"

# The copyright in Debian's machine-readable form: the program under the MIT (Expat) licence,
# word for word as LICENSE has it, and the ČÚZK grids under CC BY 4.0.
copyright="$root/$doc/copyright"
[[ "$(head -n1 "$copyright")" == \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "/$doc/copyright is not in the machine-readable format"
for text in "License: Expat" "License: CC-BY-4.0" "Copyright: 2026 The Quelbex authors" \
    cz_cuzk_table_-y-x_3_v1710.tif cz_cuzk_CR-2005.tif "Attribution 4.0 International"; do
    grep -qF -- "$text" "$copyright" || fail "/$doc/copyright lacks '$text'"
done
words() { tr -s ' \n' '\n\n' | grep -v '^\.\?$'; }
# The paragraph that holds the text: "License: Expat" with indented lines under it.
expat="$(awk '/^License: Expat$/ { on = 1; next } on && /^ / { print; text = 1; next }
    text { exit } { on = 0 }' "$copyright" | words)"
mit="$(awk '/^Permission is hereby granted/ { on = 1 } on && /^-+$/ { exit } on' \
    "$source/LICENSE" | words)"
[[ -n "$mit" && "$expat" == "$mit" ]] || fail "the Expat licence of /$doc/copyright is not LICENSE's"

# The newest changelog entry is this version, signed by the package's maintainer.
changelog="$(gzip -dc "$root/$doc/changelog.Debian.gz")"
[[ "$(head -n1 <<<"$changelog")" == "quelbex ($debian_version) "* ]] ||
    fail "the changelog starts with '$(head -n1 <<<"$changelog")', not version $debian_version"
trailer="$(grep -m1 '^ -- ' <<<"$changelog")"
[[ "$trailer" == " -- $maintainer  "* ]] ||
    fail "the changelog is signed '$trailer', the package's maintainer is '$maintainer'"

for program in "$root"/usr/bin/*; do
    [[ -x "$program" ]] || fail "$program is not executable"
    # The programs need only the system's libraries; a run path (into the build folder, say)
    # would make them work here and nowhere else.
    if readelf -d "$program" | grep -qE 'R(UN)?PATH'; then
        fail "$program has a run path: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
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
grep -qF 'CR-2005' "$root/$quasigeoid_credit" && grep -qF '© ČÚZK' "$root/$quasigeoid_credit" &&
    grep -qF 'CC BY 4.0' "$root/$quasigeoid_credit" ||
    fail "/$quasigeoid_credit lacks the quasigeoid's credit"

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
# The quasigeoid is compiled in as well: the top of Sněžka's normal height from its ETRS89 h.
height="$("$root/usr/bin/quelbex-convert" point --method cuzk 50.7358 15.7397 1603 | tail -n 1)" ||
    fail "the installed quelbex-convert failed with a height"
awk -F'\t' '$1 == "HeightBpv" && $2 > 1559.375 && $2 < 1559.3753 { ok = 1 } END { exit !ok }' \
    <<<"$height" || fail "installed quelbex-convert gives '$height' for Sněžka's H"
# The C library: the header, the versioned shared object, the pkg-config file that finds both
# where the package was unpacked, and the example of docs/library.md built and run against them.
libdir=$(dirname "$(find "$root/usr/lib" -name 'libquelbex.so.1' -print -quit)")
[[ -f "$root/usr/include/quelbex.h" && -f "$libdir/libquelbex.so.1" ]] ||
    fail "the package lacks the C library or its header"
[[ "$(objdump -p "$libdir/libquelbex.so.1" | awk '$1 == "SONAME" { print $2 }')" == \
    libquelbex.so.1 ]] || fail "libquelbex.so.1 has no SONAME libquelbex.so.1"
pc=$(find "$root/usr/lib" -name quelbex.pc -print -quit)
[[ -n "$pc" ]] || fail "the package lacks quelbex.pc"
variable() { PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable="$1" quelbex; }
[[ "$(realpath "$(variable includedir)")" == "$(realpath "$root/usr/include")" &&
    "$(realpath "$(variable libdir)")" == "$(realpath "$libdir")" ]] ||
    fail "quelbex.pc names $(variable includedir) and $(variable libdir) in the unpacked package"
bash "$source/tests/library/c_example_test.sh" cc "$(variable includedir)" "$(variable libdir)" \
    "$source/docs/library.md" "$scratch/c_example" ||
    fail "the C example does not build or run against the installed library"
echo "$deb installs and converts"
