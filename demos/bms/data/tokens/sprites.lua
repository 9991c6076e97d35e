-- The board's pictures that blocks name as sprites: the two halves of the
-- charge meter (a progress block shows its name with "_full" and "_empty").
Sprites = {
  { Name = "meter_full", ImageFile = "tokens/meter_full.png", SpriteC = 1 },
  { Name = "meter_empty", ImageFile = "tokens/meter_empty.png", SpriteC = 1 },
}
