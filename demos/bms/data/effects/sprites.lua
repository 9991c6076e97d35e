-- The particle pictures, for the particle files and the particle editor's
-- picture list. Drawn white by the content generator; the ramps tint them.
Sprites = {
  { Name = "default_part", ImageFile = "effects/default_part.png", SpriteC = 1 },
  { Name = "spark", ImageFile = "effects/spark.png", SpriteC = 1 },
  -- Four 16 x 16 frames in a row at 12 frames a second.
  { Name = "twinkle", ImageFile = "effects/twinkle.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
  -- A drop's splash: four 32 x 16 frames in a row at 16 frames a second.
  -- The snow editor's default layer picture.
  { Name = "spr_snow_001", ImageFile = "effects/flake.png", SpriteC = 1 },
  { Name = "drop_splash", ImageFile = "effects/drop_splash.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 16 },
}
