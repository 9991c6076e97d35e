-- The decals that move or shine: a glow for the GLOW kind, a moth and a
-- wisp of mist for the panning and bobbing kinds. Listed before sprites.lua.
Sprites = {
  { Name = "decal_glow", ImageFile = "decals/glow.png", SpriteC = 1 },
  { Name = "decal_moth", ImageFile = "decals/moth.png", SpriteC = 1 },
  { Name = "decal_mist", ImageFile = "decals/mist.png", SpriteC = 1 },
}
