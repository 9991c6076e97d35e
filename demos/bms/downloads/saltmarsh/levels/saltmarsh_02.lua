-- Saltmarsh board 2 of the downloadable pack: the 6 x 6 reed bed of fixed tokens
-- in no run, its bottom row on floor with one layer to clear.
wx =
{
	Config =
	{
		Width = 6,
		Height = 6,
	},
	TileData =
	{
		Width = 6,
		Height = 6,
		Tiles =
		{
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 0, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 3, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 1, HasWeb = 0, HasIce = 0, HasOoze = 0 },
			{ Layer = 1, SubType = 2, HasWeb = 0, HasIce = 0, HasOoze = 0 },
		},
	},
	CustomData =
	{
		BaseBorder = "wall2",
	},
	ObjSet =
	{
	},
	Tokens =
	{
		{ Name = "token_blue", X = 0, Y = 0 },
		{ Name = "token_green", X = 1, Y = 0 },
		{ Name = "token_yellow", X = 2, Y = 0 },
		{ Name = "token_purple", X = 3, Y = 0 },
		{ Name = "token_blue", X = 4, Y = 0 },
		{ Name = "token_green", X = 5, Y = 0 },
		{ Name = "token_green", X = 0, Y = 1 },
		{ Name = "token_yellow", X = 1, Y = 1 },
		{ Name = "token_purple", X = 2, Y = 1 },
		{ Name = "token_blue", X = 3, Y = 1 },
		{ Name = "token_green", X = 4, Y = 1 },
		{ Name = "token_yellow", X = 5, Y = 1 },
		{ Name = "token_yellow", X = 0, Y = 2 },
		{ Name = "token_purple", X = 1, Y = 2 },
		{ Name = "token_blue", X = 2, Y = 2 },
		{ Name = "token_green", X = 3, Y = 2 },
		{ Name = "token_yellow", X = 4, Y = 2 },
		{ Name = "token_purple", X = 5, Y = 2 },
		{ Name = "token_purple", X = 0, Y = 3 },
		{ Name = "token_blue", X = 1, Y = 3 },
		{ Name = "token_green", X = 2, Y = 3 },
		{ Name = "token_yellow", X = 3, Y = 3 },
		{ Name = "token_purple", X = 4, Y = 3 },
		{ Name = "token_blue", X = 5, Y = 3 },
		{ Name = "token_blue", X = 0, Y = 4 },
		{ Name = "token_green", X = 1, Y = 4 },
		{ Name = "token_red", X = 2, Y = 4 },
		{ Name = "token_blue", X = 3, Y = 4 },
		{ Name = "token_purple", X = 4, Y = 4 },
		{ Name = "token_yellow", X = 5, Y = 4 },
		{ Name = "token_red", X = 0, Y = 5 },
		{ Name = "token_red", X = 1, Y = 5 },
		{ Name = "token_blue", X = 2, Y = 5 },
		{ Name = "token_yellow", X = 3, Y = 5 },
		{ Name = "token_yellow", X = 4, Y = 5 },
		{ Name = "token_green", X = 5, Y = 5 },
	},
}

-- The backdrop of the level's region, repeated behind the board.
BG =
{
	Info = { BackgroundImg = "images/bg_level_thornwood.png" },
}
