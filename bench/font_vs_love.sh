#!/usr/bin/env bash
# A 2,000-character paragraph laid out and drawn every frame with a warm glyph
# cache: our scalable font against the peer engine (Debian's love package,
# installed here when missing) printing the same paragraph wrapped to the same
# width with the same DejaVu Sans file at the same size, both under one Xvfb
# and the same Mesa driver in this run. Prints both rates and their ratio.
#   bench/font_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" font_bench "$@"
mkdir -p "$work/peer"
"$bench" --text "$work/peer/paragraph.txt"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$work/peer/"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm = $frames, 30
local clock = require("frame_clock")
local font, text
function love.load()
  font = love.graphics.newFont("DejaVuSans.ttf", 16)
  text = love.filesystem.read("paragraph.txt")
  love.graphics.setFont(font)
end
function love.draw()
  -- Laid out anew every frame, as our side lays it out every frame.
  love.graphics.printf(text, 0, 0, 1024)
  clock.frame(frames, warm, function(calls) return string.format("%d characters", #text) end)
end
LUA

side_by_side "'$bench' --frames $frames --data '$root/demos/bms/data'" "$work/peer"
