#!/bin/sh
# Lists the symbols that an object file defines for sharing with other files (weak and unique
# ones: inline functions, template instances) and that lie outside the namespace NAMESPACE; fails
# when there is one.
#   shared_symbols.sh NM OBJECT NAMESPACE
nm="$1" object="$2" namespace="$3"
outside=$("$nm" -C --defined-only "$object" | awk '$2 ~ /^[WVu]$/' | grep -v -F "$namespace")
if [ -n "$outside" ]; then
    printf 'shared outside %s:\n%s\n' "$namespace" "$outside"
    exit 1
fi
