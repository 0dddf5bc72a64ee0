#!/usr/bin/env bash
# lintian_test.sh SCRATCH
# Runs lintian on the package that deb_build.sh made. Any error or warning fails the test; the
# warnings the package keeps on purpose are overridden, with their reason, in
# cmake/debian/lintian-overrides.
set -euo pipefail

deb=("$1"/quelbex_*.deb)
options=(--fail-on error,warning --display-level '>=warning')
# lintian refuses to run as root unless told.
[[ "$(id -u)" -ne 0 ]] || options+=(--allow-root)
if ! lintian "${options[@]}" "${deb[0]}"; then
    echo "FAIL: lintian found the faults above in ${deb[0]}" >&2
    exit 1
fi
echo "lintian: no error and no warning in ${deb[0]}"
