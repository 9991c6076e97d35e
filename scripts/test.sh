#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in two configurations
# one after the other, each in its own build folder (the shared ccache serves both):
#   release  build/ (or $KL3_BUILD_DIR)       the game as shipped; extra arguments go to its CMake
#   dev      build-dev/ (or $KL3_DEV_BUILD_DIR) the developer build with AddressSanitizer and
#            UndefinedBehaviorSanitizer
# KL3_TEST_CONFIGS picks them ("release", "dev" or "release dev"; default below).
# Exits with the first failing configuration's status, after running them all.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
configs="${KL3_TEST_CONFIGS:-release}"

run_suite() {
  local build="$1"
  shift
  # Called in a test of its status, where set -e does not stop at a failure.
  KL3_BUILD_DIR="$build" "$root/scripts/build.sh" "$@" || return
  local run=(ctest --output-on-failure -j"$(nproc)")
  if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
  fi
  (cd "$build" && "${run[@]}")
}

status=0
for config in $configs; do
  rc=0
  case "$config" in
    release) run_suite "${KL3_BUILD_DIR:-$root/build}" "$@" || rc=$? ;;
    dev)
      echo "test: the developer build with sanitizers"
      run_suite "${KL3_DEV_BUILD_DIR:-$root/build-dev}" -DKL3_DEVELOPER_BUILD=ON -DKL3_SANITIZE=ON || rc=$?
      ;;
    *) echo "test: unknown configuration '$config' (release, dev)" >&2; exit 2 ;;
  esac
  if [ "$status" -eq 0 ]; then status=$rc; fi
done
exit "$status"
