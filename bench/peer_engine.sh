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

# peer_conf <folder>: a 1024 x 768 window without vsync or sound.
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
