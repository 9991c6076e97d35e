-- The fourth level: the hero's first walk. It enters from the start portal at
-- the top left; two imps roam the board and the exit waits at the bottom
-- right. Once both imps are beaten and a star is scored the hero walks out
-- by itself.
wx =
{
	Config =
	{
		Width = 8,
		Height = 8,
	},
	TileData =
	{
		Width = 8,
		Height = 8,
		Tiles =
		{
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
		},
	},
	CustomData =
	{
		BaseBorder = "wall1",
	},
	ObjSet =
	{
		{ Type = "IMP", Data = "imp", x = 3, y = 3 },
		{ Type = "IMP", Data = "imp", x = 5, y = 2 },
	},
	Tokens =
	{
		{ Name = "start", X = 0, Y = 0 },
		{ Name = "exit", X = 6, Y = 6 },
	},
}

-- The backdrop of the level's region, repeated behind the board.
BG =
{
	Info = { BackgroundImg = "images/bg_level_ashmire.png" },
}
