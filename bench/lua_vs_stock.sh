#!/usr/bin/env bash
# Times our patched `lua` against Debian's stock `lua5.1` on a numeric loop and on
# building tables, side by side in one run, and prints ours/stock for each.
# Debian's interpreter is needed here only; it is installed when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KL3_BUILD_DIR:-$root/build}"
ours="$build/third_party/lua51/lua"
rounds="${KL3_BENCH_ROUNDS:-7}"
[ -x "$ours" ] || { echo "lua_vs_stock: build first ($ours is missing)" >&2; exit 1; }

if ! command -v lua5.1 >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends lua5.1 >/dev/null
fi
stock="$(command -v lua5.1)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Plain Lua 5.1, so both interpreters run the same text.
cat > "$work/numeric.lua" <<'LUA'
local s = 0
for i = 1, 20000000 do
  local x = i % 7
  if x < 3 then s = s + x * 0.5 else s = s - 1 end
end
print(s)
LUA
cat > "$work/tables.lua" <<'LUA'
local n = 0
for r = 1, 12 do
  local t = {}
  for i = 1, 100000 do t[i] = {i, i * 2, name = "k" .. (i % 100)} end
  local index = {}
  for i = 1, #t, 3 do index[t[i].name] = t[i] end
  n = n + #t
end
print(n)
LUA

# Milliseconds of one run.
run_ms() {
  local start end
  start=$(date +%s%N)
  "$1" "$2" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

echo "ours:  $ours"
echo "stock: $stock ($("$stock" -v 2>&1 | head -1))"
printf '%-10s %10s %10s %8s\n' script ours_ms stock_ms ratio
worst=0
for script in numeric tables; do
  # Alternating runs, best of each: the machine is shared, and the minimum is the
  # figure least disturbed by other work.
  best_ours=""; best_stock=""
  for ((i = 0; i < rounds; i++)); do
    a=$(run_ms "$ours" "$work/$script.lua")
    b=$(run_ms "$stock" "$work/$script.lua")
    if [ -z "$best_ours" ] || [ "$a" -lt "$best_ours" ]; then best_ours=$a; fi
    if [ -z "$best_stock" ] || [ "$b" -lt "$best_stock" ]; then best_stock=$b; fi
  done
  ratio=$(awk -v a="$best_ours" -v b="$best_stock" 'BEGIN { printf "%.3f", a / b }')
  printf '%-10s %10d %10d %8s\n' "$script" "$best_ours" "$best_stock" "$ratio"
  worst=$(awk -v w="$worst" -v r="$ratio" 'BEGIN { print (r > w) ? r : w }')
done
if awk -v w="$worst" 'BEGIN { exit !(w <= 1.05) }'; then
  echo "within 5% of the stock interpreter (worst ratio $worst)"
else
  echo "slower than the stock interpreter by more than 5% (worst ratio $worst)"
  exit 1
fi
