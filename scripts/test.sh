#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits with ctest's status.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
build="${KL3_BUILD_DIR:-$root/build}"
cd "$build"
run=(ctest --output-on-failure -j"$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
fi
"${run[@]}"
