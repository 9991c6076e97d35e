-- The gate scene after the opening, authored at 1024 x 768: the left hero
-- walks up to the gate for two seconds.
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
		Name = "hero_left",
		ID = 0,
		Pos = { 0.2, 0.55 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.2, 0.55 }, IsVisible = 1 },
			{ Frame = 59, Pos = { 0.6, 0.55 }, IsVisible = 1 },
		},
	},
}
