#!/usr/bin/env bash
# Times the game from exec to its first presented frame and to a clean exit,
# against Debian's LÖVE 11.4 running a main.lua that quits after its first
# frame, under one Xvfb, in interleaved runs. Prints the medians, ours/LÖVE and
# the peak resident memory of each. LÖVE runs two games: an empty one that only
# clears its first frame, and one whose first frame does the game's first
# frame's work (the first splash picture drawn through a shader of its own,
# and a line of text in the game's face). LÖVE is needed here only; it is
# installed when missing. KL3_BUILD_DIR picks the build (a Release one is
# meant), KL3_BENCH_ROUNDS the number of runs of each.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KL3_BUILD_DIR:-$root/build-rel}"
[ -d "$build" ] && build="$(cd "$build" && pwd)"  # the runner changes folder
game_dir="$build/demos/bms"
game="$game_dir/brindlemoorsaga"
rounds="${KL3_BENCH_ROUNDS:-10}"
[ -x "$game" ] || { echo "startup_vs_love: build first ($game is missing)" >&2; exit 1; }

if ! command -v love >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends love >/dev/null
fi
command -v Xvfb >/dev/null 2>&1 || { echo "startup_vs_love: Xvfb is needed" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# LÖVE's own loop for one frame: events, update, clear, draw, present; then the
# time of that present on the monotonic clock (through LuaJIT's FFI, as LÖVE's
# own timer starts from its own zero), and a clean quit.
mkdir -p "$work/love"
cat > "$work/love/main.lua" <<'LUA'
local ffi = require("ffi")
ffi.cdef[[
struct timespec_kl3 { long tv_sec; long tv_nsec; };
int clock_gettime(int clock, struct timespec_kl3* out);
]]
function love.run()
  if love.load then love.load(love.arg.parseGameArguments(arg), arg) end
  if love.timer then love.timer.step() end
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    if love.update then love.update(love.timer.step()) end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0, 1)
    if love.draw then love.draw() end
    love.graphics.present()
    local now = ffi.new("struct timespec_kl3")
    ffi.C.clock_gettime(1, now)  -- CLOCK_MONOTONIC, the runner's clock
    local f = io.open(os.getenv("KL3_FIRST_PRESENT_FILE"), "a")
    f:write(string.format("first_present %.0f\n", tonumber(now.tv_sec) * 1e9 + tonumber(now.tv_nsec)))
    f:close()
    return 0
  end
end
LUA
cat > "$work/love/conf.lua" <<'LUA'
function love.conf(t)
  t.window.width = 1366
  t.window.height = 768
  t.window.vsync = 0
end
LUA

# The same loop around the game's first frame's work: the splash picture's
# load and the face's are timed with it, as the game's are.
mkdir -p "$work/love_same"
cp "$work/love/conf.lua" "$work/love_same/"
cp "$game_dir/generated/branding/page1.png" "$game_dir/generated/fonts/dejavusans.ttf" "$work/love_same/"
sed -e '/^function love.run()/a\
  local picture = love.graphics.newImage("page1.png")\
  local face = love.graphics.newFont("dejavusans.ttf", 14)\
  local fade = love.graphics.newShader([[\
    uniform float strength;\
    vec4 effect(vec4 colour, Image picture, vec2 uv, vec2 at) {\
      return Texel(picture, uv + (uv - vec2(0.33, 0.37)) * strength) * colour;\
    }\
  ]])\
  function love.draw()\
    fade:send("strength", 0.0)\
    love.graphics.setShader(fade)\
    love.graphics.draw(picture, 0, 0)\
    love.graphics.setShader()\
    love.graphics.setFont(face)\
    love.graphics.print("Loading...", 620, 700)\
  end' "$work/love/main.lua" > "$work/love_same/main.lua"

# One Xvfb for every run, so both programs meet the same server and driver.
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY="$display"
export XDG_DATA_HOME="$work/data"

# The runner: exec to the marker, exec to exit and peak RSS of one child.
cat > "$work/run.py" <<'PY'
import os, resource, statistics, subprocess, sys, time

work, game, game_dir, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
love_dir = os.path.join(work, "love")

def run(cmd, cwd, extra):
    marker = os.path.join(work, "marker")
    if os.path.exists(marker):
        os.remove(marker)
    env = dict(os.environ, KL3_FIRST_PRESENT_FILE=marker, **extra)
    start = time.monotonic_ns()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        devnull = os.open(os.devnull, os.O_RDWR)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execvpe(cmd[0], cmd, env)
    _, status, usage = os.wait4(pid, 0)
    end = time.monotonic_ns()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{cmd[0]} ended with {status}")
    with open(marker) as f:
        first = int(f.read().split()[1])
    if not start < first <= end:
        sys.exit(f"{cmd[0]}: the first-present time is not between exec and exit")
    return (first - start) / 1e6, (end - start) / 1e6, usage.ru_maxrss / 1024.0

love_same_dir = os.path.join(work, "love_same")
ours, love, love_same = [], [], []
run([game], game_dir, {"KL3_EXIT_AFTER_FRAMES": "1"})  # warm the file cache for all
run(["love", love_dir], work, {})
run(["love", love_same_dir], work, {})
for _ in range(rounds):
    ours.append(run([game], game_dir, {"KL3_EXIT_AFTER_FRAMES": "1"}))
    love.append(run(["love", love_dir], work, {}))
    love_same.append(run(["love", love_same_dir], work, {}))

def med(rows, i):
    return statistics.median(r[i] for r in rows)

print(f"{'measure':<22}{'ours':>10}{'love':>10}{'ratio':>8}{'love, same':>12}{'ratio':>8}")
for name, i, unit in (("first frame", 0, "ms"), ("clean exit", 1, "ms"), ("peak RSS", 2, "MiB")):
    a, b, c = med(ours, i), med(love, i), med(love_same, i)
    print(f"{name + ' (' + unit + ')':<22}{a:>10.1f}{b:>10.1f}{a / b:>8.2f}{c:>12.1f}{a / c:>8.2f}")
print(f"medians of {rounds} interleaved runs each; 'love' is the empty game, 'love, same' the one")
print("drawing the game's first frame's picture and text")
PY
python3 "$work/run.py" "$work" "$game" "$game_dir" "$rounds"
