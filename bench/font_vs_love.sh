#!/usr/bin/env bash
# 2,000 short lines laid out and drawn every frame, one call each, with a
# warm glyph cache: our scalable font against the peer engine (Debian's love
# package, installed here when missing) printing the same lines at the same
# places with the same DejaVu Sans file at 14 pixels, both under one Xvfb and
# the same Mesa driver in this run. Prints the rates and their ratio.
#   bench/font_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" font_bench "$@"
mkdir -p "$work/peer"
"$bench" --text "$work/peer/lines.txt"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/peer/"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm = $frames, 30
local clock = require("frame_clock")
local font, lines, characters = nil, {}, 0
function love.load()
  font = love.graphics.newFont("DejaVuSans.ttf", 14)
  for line in love.filesystem.lines("lines.txt") do
    lines[#lines + 1] = line
    characters = characters + #line
  end
  love.graphics.setFont(font)
end
function love.draw()
  -- Each line laid out anew every frame by a call of its own, as ours.
  for i = 0, #lines - 1 do
    love.graphics.print(lines[i + 1], (i % 10) * 136, math.floor(i / 10) % 54 * 14)
  end
  clock.frame(frames, warm, function(calls) return string.format("%d lines of %d characters, %d draw calls", #lines, characters, calls) end)
end
LUA

side_by_side "'$bench' --frames $frames --data '$root/demos/bms/data'" "$work/peer"
