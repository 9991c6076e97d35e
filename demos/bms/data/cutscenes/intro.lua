-- The opening, authored at the design size, twelve seconds. Fernhollow at
-- dusk: the twins stand by the lanterns with a glowbug about them. From the
-- third second Morvane's storm rolls in from the right and darkens the
-- village; the second twin is lifted away under it and is gone by the seventh.
-- From the eighth second the road over the moor at dawn fades in and the first
-- twin walks up it, away from us, toward Morvane's tower. The twins are named
-- by part: "traveller_" figures are the hero the player chose, "sibling_"
-- ones the other twin, as in every scene of the story.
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
		Name = "village",
		ID = 0,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_village",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 240, Pos = { 0.5, 0.5 }, IsVisible = 1 },
			{ Frame = 270, Pos = { 0.5, 0.5 }, IsVisible = 0 },
		},
	},
	{
		Type = "vanim",
		Name = "twin_first",
		ID = 1,
		Pos = { 0.41, 0.68 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "traveller_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.41, 0.68 }, Scale = 2.2, IsVisible = 1, Image = "traveller_idle" },
			{ Frame = 100, Pos = { 0.41, 0.68 }, Scale = 2.2, IsVisible = 1 },
			{ Frame = 130, Pos = { 0.41, 0.68 }, Scale = 2.2, IsVisible = 1, Image = "traveller_lose" },
			{ Frame = 239, Pos = { 0.41, 0.68 }, Scale = 2.2, IsVisible = 1 },
			{ Frame = 240, Pos = { 0.41, 0.68 }, Scale = 2.2, IsVisible = 0 },
		},
	},
	{
		Type = "vanim",
		Name = "twin_second",
		ID = 2,
		Pos = { 0.51, 0.68 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "sibling_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.51, 0.68 }, Scale = 2.2, IsVisible = 1, IsFlipped = 1, Image = "sibling_idle" },
			{ Frame = 110, Pos = { 0.51, 0.68 }, Scale = 2.2, IsVisible = 1, IsFlipped = 1 },
			{ Frame = 125, Pos = { 0.53, 0.62 }, Scale = 2.1, IsVisible = 1, IsFlipped = 1, Image = "sibling_gethit" },
			{ Frame = 200, Pos = { 0.7, 0.3 }, Scale = 0.9, Color = { 1, 1, 1, 0 }, IsVisible = 1, IsFlipped = 1 },
			{ Frame = 201, Pos = { 0.7, 0.3 }, Scale = 0.9, IsVisible = 0 },
		},
	},
	{
		Type = "vanim",
		Name = "glowbug",
		ID = 3,
		Pos = { 0.36, 0.62 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "glowbug",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.36, 0.62 }, Scale = 1.5, IsVisible = 1 },
			{ Frame = 45, Pos = { 0.48, 0.58 }, Scale = 1.5, IsVisible = 1 },
			{ Frame = 90, Pos = { 0.6, 0.64 }, Scale = 1.5, IsVisible = 1 },
			{ Frame = 100, Pos = { 0.62, 0.6 }, Scale = 1.5, IsVisible = 0 },
		},
	},
	{
		Type = "sprite",
		Name = "shade",
		ID = 4,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_shade",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, Color = { 1, 1, 1, 0 }, IsVisible = 1 },
			{ Frame = 90, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, Color = { 1, 1, 1, 0 }, IsVisible = 1 },
			{ Frame = 135, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, Color = { 1, 1, 1, 0.62 }, IsVisible = 1 },
			{ Frame = 225, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, Color = { 1, 1, 1, 0.62 }, IsVisible = 1 },
			{ Frame = 240, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, Color = { 1, 1, 1, 0 }, IsVisible = 1 },
			{ Frame = 241, Pos = { 0.5, 0.5 }, Scale = { 170.75, 96 }, IsVisible = 0 },
		},
	},
	{
		Type = "sprite",
		Name = "storm",
		ID = 5,
		Pos = { 1.35, 0.2 },
		Size = { 0.45, 0.4 },
		Vis = "sprite",
		VisImage = "story_storm",
		Timeline =
		{
			{ Frame = 0, Pos = { 1.35, 0.2 }, IsVisible = 0 },
			{ Frame = 90, Pos = { 1.35, 0.2 }, IsVisible = 1 },
			{ Frame = 135, Pos = { 0.62, 0.22 }, IsVisible = 1 },
			{ Frame = 195, Pos = { 0.66, 0.2 }, IsVisible = 1 },
			{ Frame = 240, Pos = { 1.4, 0.15 }, IsVisible = 1 },
			{ Frame = 241, Pos = { 1.4, 0.15 }, IsVisible = 0 },
		},
	},
	{
		Type = "sprite",
		Name = "road",
		ID = 6,
		Pos = { 0.5, 0.5 },
		Size = { 1, 1 },
		Vis = "sprite",
		VisImage = "story_road",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 0 },
			{ Frame = 225, Pos = { 0.5, 0.5 }, Color = { 1, 1, 1, 0 }, IsVisible = 1 },
			{ Frame = 265, Pos = { 0.5, 0.5 }, Color = { 1, 1, 1, 1 }, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "traveller",
		ID = 7,
		Pos = { 0.585, 0.69 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "traveller_walk_up",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.585, 0.69 }, Scale = 1.7, IsVisible = 0 },
			{ Frame = 250, Pos = { 0.585, 0.69 }, Scale = 1.7, IsVisible = 1 },
			{ Frame = 359, Pos = { 0.69, 0.64 }, Scale = 1, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "text_band",
		ID = 8,
		Pos = { 0.5, 0.8 },
		Size = { 0.1, 0.1 },
		Vis = "sprite",
		VisImage = "story_shade",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
			{ Frame = 359, Pos = { 0.5, 0.8 }, Scale = { 136.6, 19.2 }, Color = { 1, 1, 1, 0.55 }, IsVisible = 1 },
		},
	},
}
