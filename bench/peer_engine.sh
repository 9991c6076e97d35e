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

# peer_conf <folder>: a 1024 x 768 window without vsync or sound, and the
# frame clock every peer program times itself with:
#   local clock = require("frame_clock")
#   clock.frame(frames, warm, describe) -- at the end of love.draw
# leaves the first warm frames untimed, then after frames more prints
# "peer: <rate> frames per second, <describe(draw calls)>" and quits;
# clock.start is set while frames are timed.
peer_conf() {
  cat > "$1/conf.lua" <<'LUA'
function love.conf(t)
  t.window.width = 1024
  t.window.height = 768
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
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

# side_by_side "<our command line>" <peer folder>: runs ours, then the peer,
# and prints both last lines and the ratio of their rates.
side_by_side() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
    ours=\$($1 | tail -n 1)
    peer=\$(love '$2' 2>/dev/null | tail -n 1)
    echo \"\$ours\"
    echo \"\$peer\"
    a=\$(echo \"\$ours\" | awk '{print \$2}')
    b=\$(echo \"\$peer\" | awk '{print \$2}')
    awk -v a=\"\$a\" -v b=\"\$b\" 'BEGIN { if (b > 0) printf(\"ratio ours/peer: %.2f\\n\", a / b) }'
  "
}
