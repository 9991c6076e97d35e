#!/usr/bin/env bash
# One 640 x 360 clip with a tone played in real time with its sound, drawn at
# 60 frames a second: the CPU time our player takes against the peer engine
# (Debian's love package, installed here when missing) playing the same file,
# both under one Xvfb with the same Mesa driver and a sound output that mixes
# without a device (ours: the null output; the peer: OpenAL's null driver).
#   bench/video_playback_vs_love.sh [seconds]
# peer_engine.sh gives root, bench and work; its frame count is the seconds here.
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" video_playback_bench "${1:-10}"
seconds="$frames"
mkdir -p "$work/ours/video" "$work/peer"
"$bench" --write "$work/ours/video/clip.ogv" --seconds "$seconds"
cp "$work/ours/video/clip.ogv" "$work/peer/clip.ogv"
cat > "$work/peer/conf.lua" <<'LUA'
function love.conf(t)
  t.window.width = 1366
  t.window.height = 768
  t.window.vsync = 0
end
LUA
cat > "$work/peer/main.lua" <<'LUA'
local video, start, frames, frame = nil, nil, 0, 1 / 60
function love.load()
  video = love.graphics.newVideo("clip.ogv", { audio = true })
  video:play()
  start = love.timer.getTime()
end
function love.update()
  -- The same pace as ours: the next sixtieth of a second.
  local due = start + (frames + 1) * frame
  local now = love.timer.getTime()
  if due > now then love.timer.sleep(due - now) end
end
function love.draw()
  love.graphics.draw(video, 0, 0)
  frames = frames + 1
  if not video:isPlaying() or love.timer.getTime() - start > 60 then
    io.write(string.format("peer: played %.2f s, %d frames\n", love.timer.getTime() - start, frames))
    love.event.quit()
  end
end
LUA
# KL3_BENCH_ROUNDS rounds (5 by default) of one run of each side, the side
# that goes first alternating, both pinned to the same cores (KL3_BENCH_CPUS,
# "0-3" by default); then the median CPU time of each side and their ratio.
rounds="${KL3_BENCH_ROUNDS:-5}" cpus="${KL3_BENCH_CPUS:-0-3}"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "
  set -u
  : > '$work/ours.cpu'
  : > '$work/peer.cpu'
  for r in \$(seq $rounds); do
    if [ \$((r % 2)) -eq 1 ]; then order='ours peer'; else order='peer ours'; fi
    for side in \$order; do
      if [ \$side = ours ]; then
        line=\$(taskset -c $cpus '$bench' --clip clip --folder '$work/ours' | tail -n 1)
        echo \"\$line\" | awk '{print \$2}' >> '$work/ours.cpu'
      else
        cpu=\$( { ALSOFT_DRIVERS=null /usr/bin/time -f 'cpu %U %S' taskset -c $cpus love '$work/peer' 2>&1 >/dev/null; } | grep '^cpu' | awk '{printf(\"%.2f\", \$2 + \$3)}')
        line=\"peer: \$cpu s CPU\"
        echo \"\$cpu\" >> '$work/peer.cpu'
      fi
      echo \"round \$r: \$line\"
    done
  done
  med() { sort -g \"\$1\" | awk '{ v[NR] = \$1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  a=\$(med '$work/ours.cpu')
  b=\$(med '$work/peer.cpu')
  echo \"median of $rounds rounds: ours \$a s, peer \$b s CPU\"
  awk -v a=\"\$a\" -v b=\"\$b\" 'BEGIN { if (b > 0) printf(\"ratio ours/peer CPU: %.2f\\n\", a / b) }'
"
