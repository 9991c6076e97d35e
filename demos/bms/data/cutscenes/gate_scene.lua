-- Fernhollow Gate, authored at the design size, five seconds: the gate in
-- the hedge wall stands open, its keystone twinkling, and the traveller walks
-- up the road to it and stops in the gateway.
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
			{ Frame = 0, Pos = { 0.5, 0.5 }, Color = { 1, 1, 1, 1 }, IsVisible = 1 },
		},
	},
	{
		Type = "partsys",
		Name = "keystone_sparkle",
		ID = 1,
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
		ID = 2,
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
		ID = 3,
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
