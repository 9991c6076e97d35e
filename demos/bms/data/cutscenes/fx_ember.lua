-- The ember spell landing on its target cell (infos/power.lua, TriggerVideo):
-- the ember clip, three cells across, once, one second long. The board puts
-- the scene's centre on the cell.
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
		Name = "fx_ember",
		ID = 0,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.28, 0.5 },
		Vis = "ogv",
		VisImage = "fx_ember",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 29, Pos = { 0.5, 0.5 }, IsVisible = 1 },
		},
	},
}
