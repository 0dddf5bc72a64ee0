#!/bin/sh
# Lists the code that an object file defines for sharing with other files (weak symbols: inline
# functions, template instances) outside a namespace named NAMESPACE at any depth; fails when
# there is some. Shared constants (unique and weak objects) are the same bytes on every
# instruction set and may be shared.
#   shared_symbols.sh NM OBJECT NAMESPACE     e.g. NAMESPACE = avx
nm="$1" object="$2" namespace="$3"
outside=$("$nm" -C --defined-only "$object" | awk '$2 == "W"' | grep -v -F "::$namespace::")
if [ -n "$outside" ]; then
    printf 'code shared outside ::%s:::\n%s\n' "$namespace" "$outside"
    exit 1
fi
