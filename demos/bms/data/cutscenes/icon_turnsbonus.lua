-- The store card's picture of offer 6 (infos/iap.lua): an hourglass with a star, drawn by
-- tools/imagegen/store.cpp. It sits at the scene's middle, which the card's
-- video widget puts on its own middle, and swells a little once a second.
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
		Type = "sprite",
		Name = "offer",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.0937, 0.1667 },
		Vis = "sprite",
		VisImage = "offer_turnsbonus",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, Scale = 1, IsVisible = 1 },
			{ Frame = 15, Pos = { 0.5, 0.49 }, Scale = 1.06, IsVisible = 1 },
			{ Frame = 30, Pos = { 0.5, 0.5 }, Scale = 1, IsVisible = 1 },
		},
	},
}
