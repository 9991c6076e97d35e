-- After Morvane's Hall, authored at 1024 x 768: the hero and the sibling
-- walk towards each other and meet in the middle, for two seconds.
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
		Name = "hero",
		ID = 0,
		Pos = { 0.15, 0.55 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.15, 0.55 }, IsVisible = 1 },
			{ Frame = 59, Pos = { 0.42, 0.55 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "sibling",
		ID = 1,
		Pos = { 0.85, 0.55 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.85, 0.55 }, IsVisible = 1 },
			{ Frame = 59, Pos = { 0.58, 0.55 }, IsVisible = 1 },
		},
	},
}
