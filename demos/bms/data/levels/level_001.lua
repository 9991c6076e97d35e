wx =
{
	Config =
	{
		Width = 5,
		Height = 4,
	},
	TileData =
	{
		Width = 5,
		Height = 4,
		Tiles =
		{
			{
				Layer = -1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 2,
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
				Layer = 0,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 3,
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
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 1,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = -1,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
		},
	},
	CustomData =
	{
		BaseBorder = "stone",
	},
	ObjSet =
	{
	},
	Tokens =
	{
		{
			Name = "token_red",
			X = 1,
			Y = 1,
		},
		{
			Name = "token_blue",
			X = 2,
			Y = 1,
		},
		{
			Name = "token_green",
			X = 3,
			Y = 2,
		},
	},
}
BG =
{
}
BGP =
{
}
