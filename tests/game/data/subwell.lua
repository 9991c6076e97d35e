-- A 3 x 2 piece with a hole in its top-right corner and two tokens, one over
-- the hole, that slides from (2, 3) to (5, 7).
SubWell = {
  Width = 3, Height = 2, FromX = 2, FromY = 3, ToX = 5, ToY = 7,
  Color = "green", Time = 2.0,
  Blocks = {
    { x = 0, y = 0, Type = "token_blue" },
    { x = 2, y = 0, Type = "token_red" },
  },
  Tiles = {
    Width = 3, Height = 2,
    Tiles = {
      { Layer = 1, SubType = 1 }, { Layer = 0, SubType = 1 }, { Layer = -1, SubType = 0 },
      { Layer = 2, SubType = 1 }, { Layer = 0, SubType = 1 }, { Layer = 0, SubType = 1 },
    },
  },
}
