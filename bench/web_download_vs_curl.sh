#!/usr/bin/env bash
# Runs the 256 MiB loopback TLS download of our web client against Debian's
# curl command in one run. curl is needed here only; it is installed when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KL3_BUILD_DIR:-$root/build}"
bench="$build/bench/web_download_bench"
[ -x "$bench" ] || { echo "web_download_vs_curl: build first ($bench is missing)" >&2; exit 1; }

. "$root/bench/ensure_package.sh"
ensure_package curl curl
exec "$bench" "$@"
