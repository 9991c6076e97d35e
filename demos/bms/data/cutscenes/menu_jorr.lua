-- The traveller's card on the title: the hero's portrait clip (it nods,
-- blinks and a gleam runs round the ring), looping; clips play at their own
-- pixel size, so the 128-pixel clip is scaled to the card's 90 pixels at the
-- reference size.
VideoSettings =
{
	Looping = 1,
	CanSkip = 0,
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
		Type = "ogv",
		Name = "menu_jorr",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "ogv",
		VisImage = "menu_jorr",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, Scale = 0.7, IsVisible = 1 },
			{ Frame = 74, Pos = { 0.5, 0.5 }, Scale = 0.7, IsVisible = 1 },
		},
	},
}
