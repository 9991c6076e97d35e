#!/bin/sh
# Runs one fuzz target for real with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer:   scripts/fuzz.sh TARGET SECONDS
# TARGET is a file name of tests/fuzz/targets/ without .cpp (archive, save_file,
# read_lua, image_png, ...). The build lives in build-fuzz/ (KL3_FUZZ_BUILD to
# change it); the growing corpus in build-fuzz/tests/fuzz/corpus/TARGET/;
# findings in build-fuzz/tests/fuzz/findings/TARGET/. Once the fault behind a
# finding is fixed, copy the file into tests/fuzz/reproducers/TARGET/ so CTest
# replays it from then on.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 TARGET [SECONDS]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/tests/fuzz/targets/$target.cpp" ]; then
  echo "no fuzz target '$target'; there are:" >&2
  ls "$root/tests/fuzz/targets" | sed -n 's/\.cpp$//p' >&2
  exit 2
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang is missing; installing it from Debian" >&2
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y clang
  else
    sudo apt-get install -y clang
  fi
fi

build=${KL3_FUZZ_BUILD:-$root/build-fuzz}
jobs=${KL3_JOBS:-4}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKL3_FUZZ=ON -DKL3_SANITIZE=ON -DKL3_BUILD_BENCH=OFF >/dev/null
ninja -C "$build" -j"$jobs" "fuzz_$target" fuzz_seed_corpus

fuzz="$build/tests/fuzz"
mkdir -p "$fuzz/corpus/$target" "$fuzz/findings/$target"
set -- "$fuzz/corpus/$target" "$fuzz/seeds/$target"
if [ -d "$root/tests/fuzz/reproducers/$target" ]; then
  set -- "$@" "$root/tests/fuzz/reproducers/$target"
fi
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1} \
  exec "$fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
  -artifact_prefix="$fuzz/findings/$target/" "$@"
