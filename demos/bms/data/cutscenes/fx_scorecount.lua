-- The burst over the middle of the screen while the turns left are cashed in
-- for points: the confetti clip, once, one second long.
VideoSettings =
{
	Looping = 0,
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
		Name = "win_confetti",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.5, 0.3 },
		Vis = "ogv",
		VisImage = "win_confetti",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
