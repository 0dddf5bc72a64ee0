#!/usr/bin/env bash
# desktop_files_test.sh WHAT ...
# Checks what the window installs for the desktop with the tools that read it:
#   desktop DESKTOP_FILE                  desktop-file-validate accepts the entry, without a hint
#   metainfo METAINFO VERSION DESKTOP_ID  appstreamcli validates the metadata, whose newest
#                                         release is VERSION and which launches DESKTOP_ID
#   manual PAGE FORM_UI                   man renders the page without a warning, and it names
#                                         every tab of the window's form
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case "$1" in
    desktop)
        out="$(desktop-file-validate "$2" 2>&1)" || fail "desktop-file-validate: $out"
        [[ -z "$out" ]] || fail "desktop-file-validate: $out"
        ;;
    metainfo)
        out="$(appstreamcli validate --no-net --pedantic "$2" 2>&1)" || fail "$out"
        [[ "$out" == *"Validation was successful."* ]] || fail "appstreamcli: $out"
        release="$(xmllint --xpath 'string(//releases/release[1]/@version)' "$2")"
        [[ "$release" == "$3" ]] || fail "the newest release is '$release', not $3"
        launches="$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "$2")"
        [[ "$launches" == "$4" ]] || fail "it launches '$launches', not $4"
        ;;
    manual)
        errors="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$2" 2>&1 >/dev/null)" ||
            fail "man failed: $errors"
        [[ -z "$errors" ]] || fail "man warns: $errors"
        page="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$2")"
        while IFS= read -r tab; do
            [[ "$page" == *"$tab"* ]] || fail "the page does not name the tab '$tab'"
        done < <(xmllint --xpath '//attribute[@name="title"]/string/text()' "$3"; echo)
        ;;
    *)
        fail "usage: $0 desktop|metainfo|manual ..."
        ;;
esac
echo "$1: $2 passes"
