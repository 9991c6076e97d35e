#!/usr/bin/env bash
# Configures and builds into build/ (or $KL3_BUILD_DIR). Extra arguments go to CMake.
# Builds as many jobs at once as the machine has cores, or CMAKE_BUILD_PARALLEL_LEVEL.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KL3_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KL3_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
