#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game on its bundled sample content.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KL3_BUILD_DIR:-$root/build}"
cd "$build/demos/bms"
exec ./brindlemoorsaga "$@"
