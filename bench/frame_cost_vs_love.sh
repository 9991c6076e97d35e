#!/usr/bin/env bash
# The fixed cost of a frame (one 4 x 4 sprite) or three full-screen 2048 x
# 1024 layers scrolled every frame: ours against the peer engine (Debian's
# love package, installed here when missing) drawing the same pictures at
# the same places, both under one Xvfb and the same Mesa driver in this run.
# Prints the rates and their ratio.
#   bench/frame_cost_vs_love.sh empty|parallax [frames]
mode="${1:-empty}"
shift || true
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" frame_cost_bench "$@"
"$bench" --peer "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm, mode = $frames, 30, "$mode"
local clock = require("frame_clock")
local dot, layers, f = nil, {}, 0
function love.load()
  dot = love.graphics.newImage("dot.png")
  for l = 0, 2 do layers[l + 1] = love.graphics.newImage("layer" .. l .. ".png") end
end
function love.draw()
  if mode == "parallax" then
    -- Drawn at the screen's height, 1536 pixels wide, scrolled as ours.
    local span = 2048 * 768 / 1024 - 1366
    for l = 0, 2 do
      love.graphics.draw(layers[l + 1], -((f * (l + 1)) % span), 0, 0, 0.75, 0.75)
    end
  else
    love.graphics.draw(dot, 10, 10)
  end
  f = f + 1
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, %s", calls, mode) end)
end
LUA

side_by_side "'$bench' --mode $mode --frames $frames --folder '$work/ours'" "$work/peer"
