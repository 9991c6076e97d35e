-- Before Lantern Brook, authored at the design size, five seconds: the brook
-- winds through the meadow at nightfall with its lanterns lit, a glowbug over
-- the water, and the traveller walks along the bank.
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
		Name = "brook",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_brook",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "glowbug",
		ID = 1,
		Pos = { 0.62, 0.7 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "glowbug",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.62, 0.7 }, Scale = 1.5, IsVisible = 1 },
			{ Frame = 75, Pos = { 0.7, 0.62 }, Scale = 1.5, IsVisible = 1 },
			{ Frame = 149, Pos = { 0.64, 0.56 }, Scale = 1.5, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "traveller",
		ID = 2,
		Pos = { 0.05, 0.69 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "traveller_walk_right",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.05, 0.69 }, Scale = 2, IsVisible = 1 },
			{ Frame = 149, Pos = { 0.38, 0.67 }, Scale = 1.9, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "text_band",
		ID = 3,
		Pos = { 0.5, 0.8 },
		Size = { 0.1, 0.1 },
		Vis = "sprite",
		VisImage = "story_shade",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
			{ Frame = 149, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
		},
	},
}
