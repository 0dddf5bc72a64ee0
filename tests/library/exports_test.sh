#!/usr/bin/env bash
# exports_test.sh NM LIBRARY
# The shared library exports the calls of quelbex.h and nothing else: no symbol of the core or
# of the C++ library it carries, which could clash with a program's own.
set -euo pipefail

nm="$1" library="$2"
exported=$("$nm" -D --defined-only "$library" | awk '{ print $NF }' | sort)
expected=$(printf '%s\n' quelbex_inverse quelbex_point quelbex_status_text quelbex_transform \
    quelbex_version | sort)
if [[ "$exported" != "$expected" ]]; then
    echo "FAIL: $library exports:" >&2
    diff <(echo "$expected") <(echo "$exported") >&2 || true
    exit 1
fi
echo "$library exports only: $(echo $exported)"
