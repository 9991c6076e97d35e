-- The video scene of the "fan_spin" special effect (infos/specialfx.lua),
-- authored at the design size: the five-bladed fan (img/fan.png) whirls two
-- turns in a second at the scene's middle, swelling and fading as it goes,
-- with a ring of twinkles round it.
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
		Name = "fan",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.0703, 0.125 },
		Vis = "sprite",
		VisImage = "fx_fan",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, Scale = 0.6, Rotation = 0, Color = { 1, 1, 1, 0.4 }, IsVisible = 1,
			  IsAdditive = 1 },
			{ Frame = 8, Pos = { 0.5, 0.5 }, Scale = 1, Rotation = 180, Color = { 1, 1, 1, 1 }, IsVisible = 1,
			  IsAdditive = 1 },
			{ Frame = 22, Pos = { 0.5, 0.5 }, Scale = 1.2, Rotation = 540, Color = { 1, 1, 1, 0.8 }, IsVisible = 1,
			  IsAdditive = 1 },
			{ Frame = 30, Pos = { 0.5, 0.5 }, Scale = 1.4, Rotation = 720, Color = { 1, 1, 1, 0 }, IsVisible = 1,
			  IsAdditive = 1 },
		},
	},
	{
		Type = "partsys",
		Name = "twinkles",
		ID = 1,
		CanMask = 0,
		Pos = { 0.5, 0.5 },
		Size = { 0.1, 0.1 },
		Vis = "p2d",
		VisImage = "effects/sparkle_ring.p2d",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 20, Pos = { 0.5, 0.5 }, IsVisible = 0 },
		},
	},
}
