#!/usr/bin/env bash
# c_example_test.sh CC INCLUDE_DIR LIBRARY_DIR DOC SCRATCH [RUNNER...]
# Compiles the C example of DOC (the ```c block after the comment "<!-- The complete example")
# as a C99 program against the header in INCLUDE_DIR and the shared library in LIBRARY_DIR, runs
# it (through RUNNER, Wine for a Windows build) and compares what it prints with the ```text
# block that follows the example in DOC. QUELBEX_EXAMPLE_CFLAGS adds compiler flags: a library
# built with the sanitizers needs a program built with them, whose runtime then comes first.
set -euo pipefail

cc="$1" include="$2" libdir="$3" doc="$4" scratch="$5"
shift 5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
awk '/^<!-- The complete example/ { mark = 1 } mark && /^```c$/ { on = 1; next }
    on && /^```$/ { exit } on' "$doc" >"$scratch/example.c"
awk '/^<!-- The complete example/ { mark = 1 } mark && /^```text$/ { on = 1; next }
    on && /^```$/ { exit } on' "$doc" >"$scratch/expected.txt"
[[ -s "$scratch/example.c" ]] || fail "$doc has no \`\`\`c block"
[[ -s "$scratch/expected.txt" ]] || fail "$doc shows no output after its example"

program="$scratch/example"
case "$cc" in *mingw*) program="$scratch/example.exe" ;; esac
"$cc" -std=c99 -Wall -Wextra -pedantic -Werror ${QUELBEX_EXAMPLE_CFLAGS:-} -o "$program" \
    "$scratch/example.c" \
    -I"$include" -L"$libdir" -lquelbex || fail "the example does not compile"
if [[ $# -gt 0 ]]; then
    # A Windows program finds its DLL beside it.
    cp "$libdir"/../quelbex.dll "$scratch/" 2>/dev/null || cp "$libdir"/quelbex.dll "$scratch/"
    "$@" "$program" | tr -d '\r' >"$scratch/output.txt" || fail "the example failed"
else
    LD_LIBRARY_PATH="$libdir" "$program" >"$scratch/output.txt" || fail "the example failed"
fi
diff -u "$scratch/expected.txt" "$scratch/output.txt" ||
    fail "the example prints something else than $doc shows"
echo "the example of $doc prints what it shows"
