#!/usr/bin/env bash
# The module's bulk call against proj4js on N points (default 1000000) in one Node run, each time
# the shortest of REPEAT runs (default 3): bench/web_bulk_bench.mjs. The module comes from
# build-web (./dev.sh web), proj4js from web/tooling (npm ci there). The machine may be shared:
# the load average is printed before and after.
#   bench/web_bulk_bench.sh [N]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
package="$root/build-web/web/module/package"
[[ -f "$package/quelbex-core.wasm" ]] || { echo "build the module first: ./dev.sh web" >&2; exit 2; }
[[ -d "$root/web/tooling/node_modules/proj4" ]] ||
    { echo "install the tools first: (cd web/tooling && npm ci)" >&2; exit 2; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/bench/web_bulk_bench.mjs" "$package" "${1:-1000000}" "${REPEAT:-3}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
