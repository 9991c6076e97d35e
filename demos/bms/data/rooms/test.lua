-- A small room for the video editor's import (F8): the room's size and its
-- layers, each a rectangle in room pixels. "name[type:image]" names a layer;
-- only sprite and video layers and layers without a type become objects.
Info = { Width = 1366, Height = 768 }
Layers = {
  { Name = "mouth", Image = "mouth.png", X = 640, Y = 360, Width = 40, Height = 20 },
  { Name = "hero[sprite:hero_idle.png]", X = 600, Y = 400, Width = 120, Height = 200 },
  { Name = "door[anim]", X = 900, Y = 380, Width = 100, Height = 220 },
  { Name = "tree", X = 100, Y = 300, Width = 200, Height = 400 },
}
