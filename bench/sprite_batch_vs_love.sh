#!/usr/bin/env bash
# 10,000 sprites from two textures a frame: our sprite batch set against the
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
local batches = {}
function love.load()
  local images = { love.graphics.newImage("disc.png"), love.graphics.newImage("square.png") }
  for k = 1, 2 do batches[k] = love.graphics.newSpriteBatch(images[k], 5000, "stream") end
end
function love.draw()
  -- Refilled every frame, as our side queues every sprite every frame.
  for k = 1, 2 do batches[k]:clear() end
  for i = 0, 9999 do
    batches[i % 2 + 1]:add((i * 37) % (1024 - 32), (i * 11) % (768 - 32))
  end
  for k = 1, 2 do love.graphics.draw(batches[k]) end
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, 10000 sprites", calls) end)
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
