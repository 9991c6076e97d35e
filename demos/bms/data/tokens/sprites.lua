-- The board's pictures that blocks name as sprites: the two halves of the
-- charge meter (a progress block shows its name with "_full" and "_empty"),
-- the rocks' three health looks and the water pool's pieces.
Sprites = {
  { Name = "meter_full", ImageFile = "tokens/meter_full.png", SpriteC = 1 },
  { Name = "meter_empty", ImageFile = "tokens/meter_empty.png", SpriteC = 1 },
  { Name = "token_rock", ImageFile = "tokens/rock_1.png", SpriteC = 1 },
  { Name = "token_rock2", ImageFile = "tokens/rock_2.png", SpriteC = 1 },
  { Name = "token_rock3", ImageFile = "tokens/rock_3.png", SpriteC = 1 },
  { Name = "token_bigrock", ImageFile = "tokens/bigrock_1.png", SpriteC = 1 },
  { Name = "token_bigrock2", ImageFile = "tokens/bigrock_2.png", SpriteC = 1 },
  { Name = "token_bigrock3", ImageFile = "tokens/bigrock_3.png", SpriteC = 1 },
  { Name = "water_background", ImageFile = "tokens/water_background.png", SpriteC = 1 },
  { Name = "water_bubble", ImageFile = "tokens/water_bubble.png", SpriteC = 1 },
  { Name = "foam", ImageFile = "tokens/foam.png", SpriteC = 1 },
}
