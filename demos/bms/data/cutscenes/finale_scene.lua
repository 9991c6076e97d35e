-- After Morvane's Hall, authored at the design size, eight seconds: the hall's
-- broken tower in the morning light; the traveller and the twin come from
-- either side and meet in the middle, then cheer together under a shower of
-- twinkles.
VideoSettings =
{
	Looping = 0,
	CanSkip = 1,
	DisableMask = 1,
	NativeWidth = 1366,
	NativeHeight = 768,
	TotalMin = { 0, 0 },
	TotalMax = { 1, 1 },
	AbsoluteRes = 0,
	ConvertTopLeft = 0,
}
VideoObjects =
{
	{
		Type = "sprite",
		Name = "hall",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_hall",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "traveller",
		ID = 1,
		Pos = { 0.08, 0.68 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "traveller_walk_right",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.08, 0.68 }, Scale = 2.1, IsVisible = 1, Image = "traveller_walk_right" },
			{ Frame = 110, Pos = { 0.42, 0.68 }, Scale = 2.1, IsVisible = 1 },
			{ Frame = 111, Pos = { 0.42, 0.68 }, Scale = 2.1, IsVisible = 1, Image = "traveller_win2" },
			{ Frame = 239, Pos = { 0.42, 0.68 }, Scale = 2.1, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "twin",
		ID = 2,
		Pos = { 0.92, 0.68 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "sibling_walk_right",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.92, 0.68 }, Scale = 2.1, IsVisible = 1, IsFlipped = 1, Image = "sibling_walk_right" },
			{ Frame = 110, Pos = { 0.58, 0.68 }, Scale = 2.1, IsVisible = 1, IsFlipped = 1 },
			{ Frame = 111, Pos = { 0.58, 0.68 }, Scale = 2.1, IsVisible = 1, IsFlipped = 1, Image = "sibling_win2" },
			{ Frame = 239, Pos = { 0.58, 0.68 }, Scale = 2.1, IsVisible = 1, IsFlipped = 1 },
		},
	},
	{
		Type = "partsys",
		Name = "twinkles",
		ID = 3,
		Pos = { 0.5, 0.4 },
		Size = { 0.3, 0.2 },
		Vis = "p2d",
		VisImage = "effects/sparkle_ring.p2d",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.4 }, IsVisible = 0 },
			{ Frame = 111, Pos = { 0.5, 0.4 }, IsVisible = 1 },
			{ Frame = 239, Pos = { 0.5, 0.4 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "text_band",
		ID = 4,
		Pos = { 0.5, 0.8 },
		Size = { 0.1, 0.1 },
		Vis = "sprite",
		VisImage = "story_shade",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
			{ Frame = 239, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
		},
	},
}
