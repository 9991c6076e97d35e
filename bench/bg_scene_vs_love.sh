#!/usr/bin/env bash
# A scene of 3x3 512-pixel tiles and 2,000 decals of mixed kinds ticked and
# drawn every frame: our background scene set against the peer engine
# (Debian's love package, installed here when missing) drawing the same
# pictures as rotated, tinted quads with the same motion, in the same order,
# both under one Xvfb and the same Mesa driver in this run. Prints both rates
# and their ratio.
#   bench/bg_scene_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" bg_scene_bench "$@"
"$bench" --images "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm, step = $frames, 30, 1 / 60
local W, H, count, start = 1366, 768, 0, nil
local tile, disc, square
local decals = {}
function love.load()
  tile = love.graphics.newImage("tile.png")
  disc = love.graphics.newImage("disc.png")
  square = love.graphics.newImage("square.png")
  square:setWrap("repeat", "repeat")
  for i = 0, 1999 do
    local k = i % 6
    local d = { k = k, x = (i * 37) % (W - 32), y = (i * 11) % (H - 32), r = 0, phase = math.random() * 10, u = 0 }
    d.ox, d.image = d.x, (k == 3 or k == 5) and square or disc
    if k == 3 then d.quad = love.graphics.newQuad(0, 0, 32, 32, 32, 32) end
    decals[#decals + 1] = d
  end
end
function love.update()
  for _, d in ipairs(decals) do
    if d.k == 1 then d.r = d.r + 0.1 * step * 300 * math.pi / 180
    elseif d.k == 2 or d.k == 4 then d.phase = d.phase + step
    elseif d.k == 3 then d.u = (d.u + 0.1 * 2 * step) % 3
    elseif d.k == 5 then
      d.x = d.x + 0.05 * W * step
      if d.x > W * 1.05 then d.x = -32 end
    end
  end
end
function love.draw()
  love.graphics.setColor(1, 1, 1, 1)
  -- All nine tiles, as ours draws them, those past the screen's edge too.
  for r = 0, 2 do for c = 0, 2 do love.graphics.draw(tile, c * 512, r * 512) end end
  for _, d in ipairs(decals) do
    if d.k == 4 then
      love.graphics.setBlendMode("add")
      love.graphics.setColor(1, 1, 1, 0.75 + 0.25 * math.sin(1.57 * d.phase))
      love.graphics.draw(d.image, d.x + 16, d.y + 16, d.r, 1, 1, 16, 16)
      love.graphics.setBlendMode("alpha")
    else
      love.graphics.setColor(1, 1, 1, 0.9)
      local y = d.y
      if d.k == 2 then y = y + 0.05 * H * math.sin(d.phase) * 0.1 end
      if d.k == 3 then
        d.quad:setViewport(d.u * 32, 0, 32, 32, 32, 32)
        love.graphics.draw(d.image, d.quad, d.x + 16, y + 16, d.r, 1, 1, 16, 16)
      else
        love.graphics.draw(d.image, d.x + 16, y + 16, d.r, 1, 1, 16, 16)
      end
    end
  end
  count = count + 1
  if count == warm then start = love.timer.getTime() end
  if count == warm + frames then
    local seconds = love.timer.getTime() - start
    local stats = love.graphics.getStats()
    io.write(string.format("peer: %.1f frames per second, %d draw calls per frame, 9 tiles and 2000 decals\n",
                           frames / seconds, stats.drawcalls))
    io.flush()
    love.event.quit()
  end
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
