-- The decals the background editor stamps: plants and stones for the ground,
-- drawn by the content generator.
Sprites = {
  { Name = "decal_fern", ImageFile = "decals/fern.png", SpriteC = 1 },
  { Name = "decal_pebbles", ImageFile = "decals/pebbles.png", SpriteC = 1 },
  { Name = "decal_moss", ImageFile = "decals/moss.png", SpriteC = 1 },
}
