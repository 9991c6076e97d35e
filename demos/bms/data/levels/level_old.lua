-- An early level in the older layout: the tiles and blocks at the top level.
CustomData = { BaseBorder = "stone" }
TileData = {
  Width = 3, Height = 3,
  Tiles = {
    { Layer = 1, SubType = 1 }, { Layer = 1, SubType = 2 }, { Layer = 1, SubType = 3 },
    { Layer = 0, SubType = 1 }, { Layer = 0, SubType = 2, HasWeb = 1 }, { Layer = 0, SubType = 3 },
    { Layer = -1, SubType = 1 }, { Layer = 0, SubType = 2 }, { Layer = 2, SubType = 3 },
  },
}
Blocks = {
  { Type = "token_red", Color = "red", X = 0, Y = 0, Width = 1, Height = 1 },
  { Type = "token_green", Color = "green", X = 2, Y = 1, Width = 1, Height = 1 },
}
