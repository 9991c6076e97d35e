-- The powerup bar's switch while the bar is closed: the spell-charge button, bobbing once, as
-- high as the switch's widget, on whose middle the widget puts the scene's.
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
		Type = "sprite",
		Name = "iap_spellcharge_01",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.04, 0.07 },
		Vis = "sprite",
		VisImage = "iap_spellcharge_01",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 15, Pos = { 0.5, 0.51 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
