#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in two configurations,
# each in its own build folder (the shared ccache serves both):
#   release  build/ (or $KL3_BUILD_DIR)       the game as shipped; extra arguments go to its CMake
#   dev      build-dev/ (or $KL3_DEV_BUILD_DIR) the developer build with AddressSanitizer and
#            UndefinedBehaviorSanitizer; its tests' names start with "dev."
# KL3_TEST_CONFIGS picks them ("release", "dev" or "release dev"; both by default).
# The configurations build side by side, since each build leaves the machine
# half idle in its links and content steps. Their tests then run in one CTest
# run over both folders, so that one scheduler shares the machine between
# them: a whole-program test, which scripts its steps on the wall clock,
# counts as three jobs of the whole machine in either configuration, and the
# two roads of program tests run at the same time instead of one after the other.
# Exits non-zero when a build or a test failed, after running every test that built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
configs="${KL3_TEST_CONFIGS:-release dev}"

dirs=()
for config in $configs; do
  case "$config" in
    release) dirs+=("${KL3_BUILD_DIR:-$root/build}") ;;
    dev) dirs+=("${KL3_DEV_BUILD_DIR:-$root/build-dev}") ;;
    *) echo "test: unknown configuration '$config' (release, dev)" >&2; exit 2 ;;
  esac
done
configs=($configs)

# The sanitized build is compiled at -O1 with line tables only (what the
# sanitizers' reports need), which halves its compile and link time; it builds
# no benchmarks, which run in the release build alone.
dev_args=(-DKL3_DEVELOPER_BUILD=ON -DKL3_SANITIZE=ON -DKL3_BUILD_BENCH=OFF -DKL3_TEST_PREFIX=dev.
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

# Builds one configuration, its lines marked with its name.
build_config() {
  local config="$1" build="$2"
  shift 2
  local args=("$@")
  if [ "$config" = dev ]; then args=("${dev_args[@]}"); fi
  (
    set +e
    KL3_BUILD_DIR="$build" "$root/scripts/build.sh" "${args[@]}" 2>&1 | sed -u "s/^/$config: /"
    exit "${PIPESTATUS[0]}"
  )
}

pids=()
for i in "${!configs[@]}"; do
  echo "test: building ${configs[$i]} in ${dirs[$i]}"
  build_config "${configs[$i]}" "${dirs[$i]}" "$@" &
  pids+=($!)
done
built=()
for i in "${!configs[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  built+=("$rc")
done

status=0
ran=()
for i in "${!configs[@]}"; do
  if [ "${built[$i]}" -eq 0 ]; then
    ran+=("${dirs[$i]}")
  else
    echo "test: the ${configs[$i]} build failed" >&2
    status="${built[$i]}"
  fi
done
[ "${#ran[@]}" -gt 0 ] || exit "$status"

# One CTest run over every folder that built: a folder of its own whose test
# file holds the others.
all="${KL3_ALL_TESTS_DIR:-$root/build-tests}"
mkdir -p "$all"
{
  echo "# Written by scripts/test.sh: the tests of ${configs[*]}."
  printf 'subdirs('
  printf '"%s" ' "${ran[@]}"
  echo ')'
} >"$all/CTestTestfile.cmake"
echo "test: running the tests of ${ran[*]}"
# Nobody is at the desk: a message box of a program a test starts becomes a
# line in its log and on its standard error instead of waiting for a click.
export KL3_UNATTENDED=1
run=(ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}")
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: without it the server resets whenever its last client leaves,
  # and a test connecting at that moment is refused or cut off (SIGPIPE).
  run=(xvfb-run -a -s "-noreset -screen 0 1920x1080x24" "${run[@]}")
fi
rc=0
(cd "$all" && "${run[@]}") || rc=$?
if [ "$status" -eq 0 ]; then status=$rc; fi
exit "$status"
