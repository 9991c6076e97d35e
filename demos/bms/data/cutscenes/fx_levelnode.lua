-- The glow around the world map's waypoint where the avatar rests: the
-- burst clip about the node, over and over (the map plays it at half speed).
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
		Name = "fx_levelnode",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.1, 0.18 },
		Vis = "ogv",
		VisImage = "spell_full",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
