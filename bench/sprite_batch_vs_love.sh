#!/usr/bin/env bash
# 10,000 sprites from two textures a frame, each moved and turned every frame
# on both sides: our sprite batch set against the
# peer engine (Debian's love package, installed here when missing) drawing the
# same sprites from the same pictures with two SpriteBatches, both under one
# Xvfb and the same Mesa driver in this run. Prints both rates and their ratio.
#   bench/sprite_batch_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" sprite_batch_bench "$@"
"$bench" --images "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm = $frames, 30
local clock = require("frame_clock")
local batches, f = {}, 0
function love.load()
  local images = { love.graphics.newImage("disc.png"), love.graphics.newImage("square.png") }
  for k = 1, 2 do batches[k] = love.graphics.newSpriteBatch(images[k], 5000, "stream") end
end
function love.draw()
  -- Refilled every frame, as our side queues every sprite every frame.
  for k = 1, 2 do batches[k]:clear() end
  for i = 0, 9999 do
    -- Centred on its place and turned about it, as ours.
    local x = (i * 37 + f * 2) % (1366 - 32) + 16
    local y = (i * 11 + f) % (768 - 32) + 16
    -- Ours turns anticlockwise on the screen for a positive angle.
    local r = -(1 + (i * 7 + f * 3) % 358) * math.pi / 180
    batches[i % 2 + 1]:add(x, y, r, 1, 1, 16, 16)
  end
  f = f + 1
  for k = 1, 2 do love.graphics.draw(batches[k]) end
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, 10000 sprites", calls) end)
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
