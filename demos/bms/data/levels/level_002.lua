wx =
{
	Config =
	{
		Width = 5,
		Height = 5,
	},
	TileData =
	{
		Width = 5,
		Height = 5,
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
				Layer = 2,
				SubType = 3,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 2,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 2,
				SubType = 1,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 0,
			},
			{
				Layer = 2,
				SubType = 3,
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
				SubType = 1,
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
				SubType = 2,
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
				SubType = 3,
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
				Layer = -1,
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
				Layer = 0,
				SubType = 2,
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
				SubType = 3,
				HasWeb = 1,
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
				SubType = 1,
				HasWeb = 0,
				HasIce = 1,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 3,
				HasWeb = 0,
				HasIce = 1,
				HasOoze = 0,
			},
			{
				Layer = 0,
				SubType = 2,
				HasWeb = 0,
				HasIce = 0,
				HasOoze = 1,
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
				SubType = 3,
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
				SubType = 1,
				HasWeb = 0,
				HasIce = 1,
				HasOoze = 0,
			},
		},
	},
	CustomData =
	{
		BaseBorder = "moss",
	},
	ObjSet =
	{
	},
	Tokens =
	{
		{
			Name = "token_purple",
			X = 0,
			Y = 0,
		},
		{
			Name = "token_yellow",
			X = 4,
			Y = 0,
		},
		{
			Name = "boulder",
			X = 0,
			Y = 1,
		},
	},
}
BG =
{
}
BGP =
{
}
