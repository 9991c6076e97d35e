-- The fifth level, in the dark: the hero steps out of the start portal at
-- the top left; the floor trigger below it lights the four red lanterns
-- (the one by the nest burns from the start). Kills around the imp nest on
-- the right hatch imps; the imp boss waits low in the middle, above the
-- rows the spell bar covers until the view moves. Empty cells are
-- filled with tokens at the level start.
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
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
		},
	},
	CustomData =
	{
		BaseBorder = "wall1",
	},
	ObjSet =
	{
		{ Type = "BOSSIMP", Data = "imp_boss", x = 4, y = 5 },
	},
	Tokens =
	{
		{ Name = "start", X = 0, Y = 0 },
		{ Name = "trigger", X = 0, Y = 3 },
		{ Name = "light0", X = 3, Y = 0 },
		{ Name = "light1", X = 7, Y = 0 },
		{ Name = "light2", X = 0, Y = 7 },
		{ Name = "light4", X = 7, Y = 3 },
		{ Name = "spawn_imp_nest", X = 6, Y = 4 },
	},
}

-- The backdrop of the level's region, repeated behind the board.
BG =
{
	Info = { BackgroundImg = "images/bg_level_ashmire.png" },
}
