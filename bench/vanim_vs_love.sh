#!/usr/bin/env bash
# 200 instances of a 20-object vector animation, each ticked with
# interpolation and drawn every frame: ours set against the peer engine
# (Debian's love package, installed here when missing) updating the same
# triangles of the same pictures each frame, gathered into one Mesh per
# picture (its fast path, as ours batches by texture), both under one
# Xvfb and the same Mesa driver in this run. Prints both rates and their ratio.
#   bench/vanim_vs_love.sh [frames]
. "$(dirname "${BASH_SOURCE[0]}")/peer_engine.sh" vanim_bench "$@"
"$bench" --peer "$work/peer"
peer_conf "$work/peer"
cat > "$work/peer/main.lua" <<LUA
local frames, warm = $frames, 30
local clock = require("frame_clock")
local instances, objects, step, frameTime = 200, 20, 1 / 60, 1 / 30
local anim = require("anim")
local meshes, times, places, byTexture, fill = {}, {}, {}, {}, {}
function love.load()
  local images = { ["disc.png"] = love.graphics.newImage("disc.png"),
                   ["square.png"] = love.graphics.newImage("square.png") }
  -- One mesh per picture, big enough for every quad of it; two triangles a quad.
  for name, image in pairs(images) do
    local quads = 0
    for o = 1, objects do if anim.objects[o].tex == name then quads = quads + instances end end
    if quads > 0 then
      local mesh = love.graphics.newMesh(quads * 4, "triangles", "stream")
      local map = {}
      for q = 0, quads - 1 do
        local b = q * 4
        for _, k in ipairs({ 1, 2, 3, 3, 2, 4 }) do map[#map + 1] = b + k end
      end
      mesh:setVertexMap(map)
      mesh:setTexture(image)
      meshes[name] = mesh
      byTexture[name] = {}
      for v = 1, quads * 4 do byTexture[name][v] = { 0, 0, 0, 0 } end
    end
  end
  for i = 0, instances - 1 do
    -- The same grid and start times as our side.
    places[i + 1] = { 32 + (i % 20) * 50, 40 + math.floor(i / 20) * 72 }
    times[i + 1] = (i % anim.frames) * 0.013
  end
end
function love.draw()
  local duration = anim.frames * frameTime
  for name in pairs(meshes) do fill[name] = 0 end
  for i = 1, instances do
    -- Ticked, looping, and blended toward the next frame.
    local t = times[i] + step
    if t > duration then t = t - duration end
    times[i] = t
    local k = math.floor(t / frameTime)
    local f = (t - k * frameTime) / frameTime
    k = k % anim.frames
    local n = (k + 1) % anim.frames
    local cx, cy = places[i][1], places[i][2]
    for o = 1, objects do
      local name = anim.objects[o].tex
      local frames = anim.objects[o].frames
      local a, b = frames[k + 1], frames[n + 1]
      local verts, at = byTexture[name], fill[name]
      for c = 0, 3 do
        local v, j = verts[at + c + 1], c * 4
        local x = a[j + 1] + (b[j + 1] - a[j + 1]) * f
        local y = a[j + 2] + (b[j + 2] - a[j + 2]) * f
        -- Mirrored as ours draws an instance that is not flipped.
        v[1], v[2], v[3], v[4] = cx - x, cy + y, a[j + 3], a[j + 4]
      end
      fill[name] = at + 4
    end
  end
  for name, mesh in pairs(meshes) do
    mesh:setVertices(byTexture[name])
    love.graphics.draw(mesh)
  end
  clock.frame(frames, warm, function(calls) return string.format("%d draw calls per frame, %d instances of %d objects", calls, instances, objects) end)
end
LUA

side_by_side "'$bench' --frames $frames --folder '$work/ours'" "$work/peer"
