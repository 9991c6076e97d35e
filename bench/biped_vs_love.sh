#!/usr/bin/env bash
# 1,000 bipeds of 12 bones, each ticked and drawn every frame: ours set
# against the peer engine (Debian's love package, installed here when
# missing) drawing the same 12,000 rotated quads from the same key frames,
# interpolated in Lua, both under one Xvfb and the same Mesa driver in this
# run. Prints both rates and their ratio.
#   bench/biped_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" biped_bench "$@"
"$bench" --peer "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm = $frames, 30
local clock = require("frame_clock")
local instances, bones, step, speed, scale = 1000, 12, 1 / 60, 30, 0.5
local keys = require("keys")
local image, times, places = nil, {}, {}
function love.load()
  image = love.graphics.newImage("square.png")
  for i = 0, instances - 1 do
    -- The same grid and start times as our side.
    places[i + 1] = { 16 + (i % 40) * 25, 40 + math.floor(i / 40) * 29 }
    times[i + 1] = (i % keys.frames) * 0.39
  end
end
function love.draw()
  local w, h = image:getWidth(), image:getHeight()
  for i = 1, instances do
    -- Ticked in frames, looping, and blended toward the next key.
    local t = times[i] + speed * step
    times[i] = t
    local k = math.floor(t)
    local f = t - k
    local a, b = k % keys.frames + 1, (k + 1) % keys.frames + 1
    local cx, cy = places[i][1], places[i][2]
    for n = 1, bones do
      local p, q = keys.bones[n][a], keys.bones[n][b]
      local x = p[1] + (q[1] - p[1]) * f
      local y = p[2] + (q[2] - p[2]) * f
      local ra, rb = math.rad(p[3]), math.rad(q[3])
      local dx = -math.sin(ra) + (math.sin(ra) - math.sin(rb)) * f
      local dy = -math.cos(ra) + (math.cos(ra) - math.cos(rb)) * f
      -- Angle 0 points up, turning counter-clockwise as ours does.
      love.graphics.draw(image, cx + x * scale, cy + y * scale, math.atan2(dx, -dy), scale, scale, w / 2, h)
    end
  end
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, %d bipeds of %d bones", calls, instances, bones) end)
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
