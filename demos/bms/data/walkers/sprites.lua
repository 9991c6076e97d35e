-- The walkers' pictures: the planned path's trail pieces, the life bar and
-- the spider's web.
Sprites = {
  { Name = "path_horizontal", ImageFile = "walkers/path_horizontal.png", SpriteC = 1 },
  { Name = "path_vertical", ImageFile = "walkers/path_vertical.png", SpriteC = 1 },
  { Name = "arrow_left", ImageFile = "walkers/arrow_left.png", SpriteC = 1 },
  { Name = "arrow_right", ImageFile = "walkers/arrow_right.png", SpriteC = 1 },
  { Name = "arrow_up", ImageFile = "walkers/arrow_up.png", SpriteC = 1 },
  { Name = "arrow_down", ImageFile = "walkers/arrow_down.png", SpriteC = 1 },
  { Name = "Path_Top_Left", ImageFile = "walkers/path_top_left.png", SpriteC = 1 },
  { Name = "Path_Top_Right", ImageFile = "walkers/path_top_right.png", SpriteC = 1 },
  { Name = "Path_Bottom_Left", ImageFile = "walkers/path_bottom_left.png", SpriteC = 1 },
  { Name = "Path_Bottom_Right", ImageFile = "walkers/path_bottom_right.png", SpriteC = 1 },
  { Name = "lifebar_empty", ImageFile = "walkers/lifebar_empty.png", SpriteC = 1 },
  { Name = "lifebar_full", ImageFile = "walkers/lifebar_full.png", SpriteC = 1 },
  { Name = "spiderweb", ImageFile = "enemies/spiderweb.png", SpriteC = 1 },
}
