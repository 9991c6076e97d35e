-- A backdrop with one animated element of every kind over a single picture:
-- a cloth banner, a fluttering pennant, a walking figure, drifting leaves
-- and a dripping ledge. Positions and sizes are fractions of the 1366 x 768
-- screen.
BGScene =
{
	Info =
	{
		BackgroundImg = "images/backdrop.jpg",
		OrigWidth = 1366,
		OrigHeight = 768,
	},
	Background =
	{
		{ Type = "partsys", PartSys = "effects/breeze_leaves.p2d", Pos = { 0.1, 0.2 }, Size = { 0.8, 0.4 }, StartTime = 1, Sort = -1, ID = "leaves" },
		{ Type = "softbody", Softbody = "effects/cloth.sbd", Pos = { 0.15, 0.1 }, Alpha = 1, Additive = 0, Sort = 1, ID = "banner" },
		{ Type = "softbody", Softbody = "effects/paper.sbd", Pos = { 0.4, 0.1 }, Sort = 1, ID = "notice" },
		{ Type = "softbody", Softbody = "effects/rigid.sbd", Pos = { 0.6, 0.55 }, Sort = 1, ID = "sign" },
		{ Type = "vanim", AnimName = "flag", Pos = { 0.75, 0.1 }, Scale = { 1, 1 }, Alpha = 1, Flipped = 0, Sort = 2, ID = "pennant" },
		{ Type = "biped", Biped = "strider", Pos = { 0.3, 0.6 }, Flipped = 0, Sort = 3, ID = "walker" },
		{ Type = "VFXDrop", VFXName = "water_drip", DropSprite = "effects/drop.png", SplashSprite = "drop_splash",
		  SplashPart = "effects/drop_splash.p2d", From = { 0.85, 0.4 }, To = { 0.85, 0.8 }, Acceleration = 1.5,
		  Frequency = 0.8, RandomDelay = 0.6, Sort = 4, ID = "drip" },
	},
}
