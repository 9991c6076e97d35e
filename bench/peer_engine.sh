# Sourced by the scripts that set one of our benchmarks beside the peer
# engine: both run under one Xvfb with the same Mesa driver, and each prints
# a last line "<side>: <frames per second> ...".
#   . bench/peer_engine.sh <our benchmark's name> "$@"
# sets root, bench (its program, which must be built), frames (the first
# argument, 600 by default) and work (a scratch folder removed at exit).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench="${KL3_BUILD_DIR:-$root/build}/bench/$1"
frames="${2:-600}"
[ -x "$bench" ] || { echo "$1: build first ($bench is missing)" >&2; exit 1; }
. "$root/bench/ensure_package.sh"
ensure_package love love
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# peer_conf <folder>: a 1366 x 768 window (the game's size, as ours opens)
# without vsync or sound, a frame loop without the stock per-frame sleep
# (ours never sleeps between frames), and the frame clock every peer program
# times itself with:
#   local clock = require("frame_clock")
#   clock.frame(frames, warm, describe) -- at the end of love.draw
# leaves the first warm frames untimed, then after frames more prints
# "peer: <rate> frames per second, <describe(draw calls)>" and quits;
# clock.start is set while frames are timed.
peer_conf() {
  cat > "$1/conf.lua" <<'LUA'
function love.conf(t)
  t.window.width = 1366
  t.window.height = 768
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
end
-- The stock loop, less its 1 ms sleep after each present.
function love.run()
  if love.load then love.load(love.arg.parseGameArguments(arg), arg) end
  love.timer.step()
  return function()
    love.event.pump()
    for name, a, b, c, d, e, f in love.event.poll() do
      if name == "quit" then return a or 0 end
      love.handlers[name](a, b, c, d, e, f)
    end
    local dt = love.timer.step()
    if love.update then love.update(dt) end
    if love.graphics.isActive() then
      love.graphics.origin()
      love.graphics.clear(love.graphics.getBackgroundColor())
      if love.draw then love.draw() end
      love.graphics.present()
    end
  end
end
LUA
  cat > "$1/frame_clock.lua" <<'LUA'
local clock = { count = 0, start = nil }
function clock.frame(frames, warm, describe)
  clock.count = clock.count + 1
  if clock.count == warm then clock.start = love.timer.getTime() end
  if clock.count == warm + frames then
    local seconds = love.timer.getTime() - clock.start
    local calls = love.graphics.getStats().drawcalls
    io.write(string.format("peer: %.1f frames per second, %s\n", frames / seconds, describe(calls)))
    io.flush()
    love.event.quit()
  end
end
return clock
LUA
}

# side_by_side "<our command line>" <peer folder>: KL3_BENCH_ROUNDS rounds (5
# by default) of one run of each side, the side that goes first alternating
# from round to round, both pinned to the same cores (KL3_BENCH_CPUS, "0-3" by
# default) under one Xvfb. Prints every round's two lines, then the median
# rate of each side and the ratio of the medians.
side_by_side() {
  local rounds="${KL3_BENCH_ROUNDS:-5}" cpus="${KL3_BENCH_CPUS:-0-3}"
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "
    set -u
    ours_cmd=\"taskset -c $cpus $1\"
    peer_cmd=\"taskset -c $cpus love '$2'\"
    : > '$work/ours.rates'
    : > '$work/peer.rates'
    for r in \$(seq $rounds); do
      if [ \$((r % 2)) -eq 1 ]; then order='ours peer'; else order='peer ours'; fi
      for side in \$order; do
        if [ \$side = ours ]; then line=\$(eval \"\$ours_cmd\" | tail -n 1)
        else line=\$(eval \"\$peer_cmd\" 2>/dev/null | tail -n 1); fi
        echo \"round \$r: \$line\"
        echo \"\$line\" | awk '{print \$2}' >> \"$work/\$side.rates\"
      done
    done
    med() { sort -g \"\$1\" | awk '{ v[NR] = \$1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    a=\$(med '$work/ours.rates')
    b=\$(med '$work/peer.rates')
    echo \"median of $rounds rounds: ours \$a, peer \$b frames per second\"
    awk -v a=\"\$a\" -v b=\"\$b\" 'BEGIN { if (b > 0) printf(\"ratio ours/peer: %.2f\\n\", a / b) }'
  "
}
