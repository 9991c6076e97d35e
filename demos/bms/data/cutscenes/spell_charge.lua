-- A spell slot's glow while its spell charges: the ring clip filling the
-- widget, once, one second long.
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
		Name = "spell_charge",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "ogv",
		VisImage = "spell_charge",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
