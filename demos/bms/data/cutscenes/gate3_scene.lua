-- The last gate, before Morvane's Hall, authored at the design size, five
-- seconds: the gate at dusk with the storm close over it, and the traveller
-- walking up to it and stopping in the gateway.
VideoSettings =
{
	Looping = 0,
	CanSkip = 1,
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
		Name = "gate",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_gate",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, Color = { 0.62, 0.6, 0.85, 1 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "storm",
		ID = 1,
		Pos = { 0.5, 0.08 },
		Size = { 0.45, 0.4 },
		Vis = "sprite",
		VisImage = "story_storm",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.08 }, IsVisible = 1 },
			{ Frame = 149, Pos = { 0.56, 0.1 }, IsVisible = 1 },
		},
	},
	{
		Type = "partsys",
		Name = "keystone_sparkle",
		ID = 2,
		Pos = { 0.5, 0.2 },
		Size = { 0.1, 0.08 },
		Vis = "p2d",
		VisImage = "effects/sparkle_ring.p2d",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.2 }, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "traveller",
		ID = 3,
		Pos = { 0.47, 0.7 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "traveller_walk_up",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.47, 0.7 }, Scale = 2, IsVisible = 1, Image = "traveller_walk_up" },
			{ Frame = 120, Pos = { 0.5, 0.64 }, Scale = 1.3, IsVisible = 1 },
			{ Frame = 121, Pos = { 0.5, 0.64 }, Scale = 1.3, IsVisible = 1, Image = "traveller_idle2" },
			{ Frame = 149, Pos = { 0.5, 0.64 }, Scale = 1.3, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "text_band",
		ID = 4,
		Pos = { 0.5, 0.8 },
		Size = { 0.1, 0.1 },
		Vis = "sprite",
		VisImage = "story_shade",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
			{ Frame = 149, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
		},
	},
}
