-- The floor's sprites: the effects a tile shows (ooze bubbling, a layer
-- turning on or off, a spell's target shadow). The web over a tile is the
-- spider's own, "spiderweb" of walkers/sprites.lua.
Sprites = {
  { Name = "effect_bubbling", ImageFile = "tiles/fx_bubbling.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "tile_turning_001", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
  { Name = "tile_turning_002", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
  { Name = "tile_turning_003", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
  { Name = "tile_turning_004", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
  { Name = "tile_turning_001_r", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 16 },
  { Name = "tile_turning_002_r", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 16 },
  { Name = "tile_turning_003_r", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 16 },
  { Name = "tile_turning_004_r", ImageFile = "tiles/fx_turning.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 16 },
  { Name = "effect_overlay_shadow", ImageFile = "tiles/fx_shadow.png", SpriteC = 1 },
}
