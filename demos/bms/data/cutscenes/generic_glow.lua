-- The glow that flies from the board to the goals panel: a small star clip,
-- one second long, centred so that the set can move it from start to end.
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
		Name = "score_star",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.06, 0.1 },
		Vis = "ogv",
		VisImage = "score_star",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
