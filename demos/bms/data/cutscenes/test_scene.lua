-- A scene the tests play, authored on a 1024 x 768 screen, with every kind of
-- visual and the mask; no trigger plays it. The two heroes
-- (the one on the right faces left and speaks through its mouth sprite, whose
-- voice line the scene's player attaches), a glowing critter, a sparkle and
-- the stripes clip above them. Three seconds long. From the third second on
-- a hero-shaped mask between them lets a glow show only inside its outline;
-- the other objects stay out of the mask.
VideoSettings =
{
	Looping = 0,
	CanSkip = 1,
	DisableMask = 0,
	NativeWidth = 1024,
	NativeHeight = 768,
	TotalMin = { 0, 0 },
	TotalMax = { 1, 1 },
	MaskMin = { 0.3, 0.4 },
	MaskMax = { 0.7, 0.75 },
	AbsoluteRes = 0,
	ConvertTopLeft = 0,
}
VideoObjects =
{
	{
		Type = "sprite",
		Name = "hero_left",
		ID = 0,
		CanMask = 0,
		Pos = { 0.15, 0.55 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		-- Walks in from the left over two seconds.
		Timeline =
		{
			{ Frame = 0, Pos = { 0.15, 0.55 }, IsVisible = 1 },
			{ Frame = 60, Pos = { 0.35, 0.55 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "hero_right",
		ID = 1,
		CanMask = 0,
		Pos = { 0.75, 0.55 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.75, 0.55 }, IsVisible = 1, IsFlipped = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "hero_right_mouth",
		ID = 2,
		CanMask = 0,
		Pos = { 0.75, 0.45 },
		Size = { 0.06, 0.04 },
		Vis = "sprite",
		VisImage = "mouth",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.75, 0.45 }, IsVisible = 1 },
		},
	},
	{
		Type = "vanim",
		Name = "critter",
		ID = 3,
		CanMask = 0,
		Pos = { 0.5, 0.85 },
		Size = { 0.1, 0.1 },
		Vis = "vanim",
		VisImage = "glowbug",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.45, 0.85 }, IsVisible = 1 },
			{ Frame = 90, Pos = { 0.55, 0.85 }, IsVisible = 1 },
		},
	},
	{
		Type = "partsys",
		Name = "sparkle",
		ID = 4,
		CanMask = 0,
		Pos = { 0.5, 0.32 },
		Size = { 0.2, 0.08 },
		Vis = "p2d",
		VisImage = "effects/sparkle_ring.p2d",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.32 }, IsVisible = 1 },
		},
	},
	{
		Type = "ogv",
		Name = "stripes",
		ID = 5,
		CanMask = 0,
		Pos = { 0.5, 0.15 },
		Size = { 0.25, 0.1875 },
		Vis = "ogv",
		VisImage = "test_stripes",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.15 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "iris",
		ID = 6,
		Pos = { 0.5, 0.57 },
		Size = { 0.125, 0.333 },
		Vis = "sprite",
		VisImage = "hero_idle",
		Mask = 1,
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.57 }, IsVisible = 0 },
			{ Frame = 60, Pos = { 0.5, 0.57 }, IsVisible = 1 },
		},
	},
	{
		Type = "sprite",
		Name = "glow",
		ID = 7,
		Pos = { 0.5, 0.57 },
		Size = { 0.06, 0.04 },
		Vis = "sprite",
		VisImage = "mouth_vo2",
		Timeline =
		{
			{ Frame = 0, Pos = { 0.5, 0.57 }, Scale = 6, IsVisible = 0 },
			{ Frame = 60, Pos = { 0.5, 0.57 }, Scale = 6, IsVisible = 1 },
		},
	},
}
