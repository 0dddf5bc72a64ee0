#!/usr/bin/env bash
# windows_installer_test.sh CPACK BUILD_DIR SCRATCH VERSION WINE_RUN GUI
# Makes the Windows installer as dev.sh does (cpack -G NSIS in the build folder, here with the
# output sent to SCRATCH), installs it silently under Wine for the current user, checks the
# installed files, the Start-menu entry and the entry in Windows' list of programs, runs the
# installed quelbex-convert.exe, then uninstalls it silently and checks that the user's profile
# and registry are as before. Any failure ends the script with a message and status 1.
set -euo pipefail

cpack="$1" build="$2" scratch="$3" version="$4" wine_run="$5" gui="$6"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$build" && "$cpack" -G NSIS -B "$scratch") >"$scratch/cpack.log" 2>&1 ||
    fail "cpack -G NSIS failed: $(tail -n 20 "$scratch/cpack.log")"
setup="$scratch/quelbex-$version-setup.exe"
[[ -f "$setup" ]] || fail "no $setup; cpack made: $(ls "$scratch")"

wine() { "$wine_run" "$@"; }
# A Windows folder as this machine sees it.
unix_path() { wine winepath -u "$1" | tr -d '\r'; }
windows_env() { wine cmd /c echo "%$1%" | tr -d '\r'; }

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelbex'
dir=$(unix_path "$(windows_env LOCALAPPDATA)\\Programs\\Quelbex")
menu=$(unix_path "$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
profile=$(unix_path "$(windows_env USERPROFILE)")
temp=$(unix_path "$(windows_env TEMP)")
[[ -n "$dir" && -n "$profile" && -n "$temp" ]] || fail "Wine gave no per-user folders"

# What an earlier, interrupted run may have left.
if [[ -e "$dir" ]]; then
    rm -rf "$dir"
fi
wine reg delete "$key" /f >/dev/null 2>&1 || true
rm -f "$menu/Quelbex.lnk"

# The profile's files, without the temporary folder that installers and Wine itself use (the
# uninstaller runs from a copy there, which Windows removes later).
profile_files() { find "$profile" -path "$temp" -prune -o -type f -print | sort; }
profile_files >"$scratch/before.txt"

wine "$setup" /S || fail "the silent install ended with status $?"
for file in quelbex-convert.exe ČTIMNE.txt doc/quelbex/cuzk_table.md doc/quelbex/cuzk_CR-2005.md \
    LICENSE.txt Odinstalovat.exe; do
    [[ -f "$dir/$file" ]] || fail "$file is not installed in $dir: $(cd "$dir" && find . | sort)"
done
if [[ "$gui" == 1 ]]; then
    [[ -f "$dir/Quelbex.exe" ]] || fail "Quelbex.exe is not installed"
    [[ -f "$menu/Quelbex.lnk" ]] || fail "no Start-menu entry in $menu"
fi
wine reg query "$key" /v DisplayName | tr -d '\r' | grep -q "Quelbex $version" ||
    fail "no entry $key for Windows' list of programs"

point=(point 50.465671925 14.3986261361111)
installed=$(wine "$dir/quelbex-convert.exe" "${point[@]}") || fail "the installed program failed"
built=$(wine "$build/cli/quelbex-convert.exe" "${point[@]}")
[[ -n "$installed" && "$installed" == "$built" ]] ||
    fail "the installed program printed '$installed', the built one '$built'"

# The uninstaller copies itself to the temporary folder and goes on from there, so that it can
# remove its own file: wait for the folder to go.
wine "$dir/Odinstalovat.exe" /S || fail "the silent uninstall ended with status $?"
for _ in $(seq 120); do
    [[ -e "$dir" ]] || break
    sleep 1
done
[[ ! -e "$dir" ]] || fail "the uninstall left $(cd "$dir" && find . | sort)"
[[ ! -e "$menu/Quelbex.lnk" ]] || fail "the uninstall left the Start-menu entry"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the uninstall left $key"
fi
profile_files >"$scratch/after.txt"
diff "$scratch/before.txt" "$scratch/after.txt" >&2 || fail "the profile's files differ (above)"
echo "installed, ran and uninstalled $setup"
