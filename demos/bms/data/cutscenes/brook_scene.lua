-- Before Lantern Brook, authored at 1024 x 768: the two heroes walk along the
-- brook towards its lanterns, one behind the other, for two seconds.
VideoSettings =
{
	Looping = 0,
	CanSkip = 1,
	DisableMask = 1,
	NativeWidth = 1024,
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
		Name = "hero_front",
		ID = 0,
		Pos = { 0.3, 0.6 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.3, 0.6 }, IsVisible = 1 },
			{ Frame = 59, Pos = { 0.75, 0.5 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "hero_behind",
		ID = 1,
		Pos = { 0.1, 0.65 },
		Size = { 0.1, 0.27 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.1, 0.65 }, IsVisible = 1 },
			{ Frame = 59, Pos = { 0.55, 0.55 }, IsVisible = 1 },
		},
	},
}
