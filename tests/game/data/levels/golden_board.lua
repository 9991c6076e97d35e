wx =
{
	Config =
	{
		Width = 3,
		Height = 3,
	},
	TileData =
	{
		Width = 3,
		Height = 3,
		Tiles =
		{
			{
				Layer = 2,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = -1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 1,
				HasWeb = 1,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 4,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 1,
				HasWeb = 0,
				HasIce = 1,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 1,
			},
		},
	},
	CustomData =
	{
		BaseBorder = "stone \"old\" set\\a",
	},
	ObjSet =
	{
	},
	Tokens =
	{
		{
			Name = "big",
			X = 0,
			Y = 0,
		},
		{
			Name = "token_red",
			X = 2,
			Y = 1,
		},
	},
}
BG =
{
	Info =
	{
		BackgroundImg = "",
		Min = { 0.000000, 0.000000 },
		Max = { 0.281113, 0.500000 },
		Width = 9,
		Height = 9,
		TileSize = { 0.512000, 1.024000 },
		OrigWidth = 1000,
		OrigHeight = 500,
		UseSizeFromFile = 1,
	},
	Background =
	{
	},
	Paths =
	{
	},
}
BGP =
{
	Info =
	{
		OrigWidth = 0,
		OrigHeight = 0,
	},
	Layers =
	{
	},
}
