#!/usr/bin/env bash
# 20 systems of 500 live particles emitted, updated and drawn every frame:
# our particle systems set against the peer engine (Debian's love package,
# installed here when missing) running the same counts through 20
# ParticleSystems with the same picture at the same 8-pixel size, births in
# the same box and speeds of the same range, both under one Xvfb and the same
# Mesa driver in this run. Prints both rates and their ratio.
#   bench/particle_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" particle_bench "$@"
# The same disc picture our side draws.
"$bench" --images "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm, step = $frames, 30, 1 / 60
local clock = require("frame_clock")
local systems, live = {}, 0
function love.load()
  local image = love.graphics.newImage("disc.png")
  for s = 0, 19 do
    -- Lives of 1.5..2.5 s at 333 births a second keep the 500 full.
    local ps = love.graphics.newParticleSystem(image, 500)
    ps:setParticleLifetime(1.5, 2.5)
    ps:setEmissionRate(333)
    ps:setEmissionArea("uniform", 40, 40)
    -- Ours draws each axis within +-56 px/s; up to 80 px/s in any direction is its nearest here.
    ps:setSpeed(0, 80)
    ps:setSpread(2 * math.pi)
    ps:setLinearAcceleration(0, 40, 0, 40)
    ps:setSizes(0.25, 0.1)
    ps:setColors(1, 0.8, 0.3, 1, 1, 0.3, 0.1, 0)
    ps:setPosition(143 + (s % 5) * 270, 96 + math.floor(s / 5) * 192)
    ps:emit(500)
    systems[#systems + 1] = ps
  end
end
function love.update()
  for _, ps in ipairs(systems) do ps:update(step) end
end
function love.draw()
  for _, ps in ipairs(systems) do
    love.graphics.draw(ps)
    if clock.start then live = live + ps:getCount() end
  end
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, %.0f live particles on average in 20 systems", calls, live / frames) end)
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
