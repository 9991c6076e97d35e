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
  -- The spells: the swap spell's cyclone, the ring a removed block leaves
  -- (tinted by its colour), and the burst on a spell's targets, four 32 x 32
  -- frames at 12 frames a second.
  { Name = "cyclone", ImageFile = "effects/cyclone.png", SpriteC = 1 },
  { Name = "circle", ImageFile = "effects/circle.png", SpriteC = 1 },
  -- The ribbon a spark stream trails: its core along the middle, its head at the top.
  { Name = "spark_ribbon", ImageFile = "effects/spark_ribbon.png", SpriteC = 1 },
  { Name = "firefx", ImageFile = "effects/firefx.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 12 },
}
