-- The world map's next level opening after a win: the tick clip about its
-- node, played twice.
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
		Name = "fx_maplevel",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.1, 0.18 },
		Vis = "ogv",
		VisImage = "goal_done",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
