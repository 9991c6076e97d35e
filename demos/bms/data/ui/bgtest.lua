-- The backdrop of the test panel: a 3 x 3 grid of 512-pixel tiles, a path
-- and a few waypoints, and one decal of every kind. Positions and sizes are
-- fractions of the 1366 x 768 screen.
BGScene =
{
	Info =
	{
		BackgroundImg = "",
		Min = { 0, 0 },
		Max = { 1.124451, 2 },
		Width = 3,
		Height = 3,
		TileSize = { 0.374817, 0.666667 },
		OrigWidth = 1366,
		OrigHeight = 768,
	},
	BackgroundTiles =
	{
		{ Img = "images/bg_tile_grass.png", x = 0, y = 0, Rot = 0 },
		{ Img = "images/bg_tile_grass.png", x = 1, y = 0, Rot = 1 },
		{ Img = "images/bg_tile_earth.png", x = 2, y = 0, Rot = 0 },
		{ Img = "images/bg_tile_earth.png", x = 0, y = 1, Rot = 2 },
		{ Img = "images/bg_tile_water.png", x = 1, y = 1, Rot = 0 },
		{ Img = "images/bg_tile_grass.png", x = 2, y = 1, Rot = 3 },
		{ Img = "images/bg_tile_water.png", x = 0, y = 2, Rot = 0 },
		{ Img = "images/bg_tile_earth.png", x = 1, y = 2, Rot = 1 },
		{ Img = "images/bg_tile_grass.png", x = 2, y = 2, Rot = 0 },
	},
	Paths =
	{
		{ ID = -1, Nodes = { { 0.1, 0.8 }, { 0.4, 0.6 }, { 0.7, 0.75 }, { 1.0, 0.5 } } },
		{ ID = 5, Nodes = { { 0.2, 1.5 }, { 0.6, 1.2 } } },
	},
	Background =
	{
		{ Type = "decal", SpriteImg = "images/bg_leaf.png", Pos = { 0.1, 0.1 }, Size = { 0.047, 0.083 }, Sort = -1, ID = "leaf" },
		{ Type = "rotdecal", SpriteImg = "images/bg_star.png", Pos = { 0.45, 0.2 }, Size = { 0.047, 0.083 }, Dir = { 0.1, 0 }, Sort = 1, ID = "star" },
		{ Type = "bobdecal", SpriteImg = "images/bg_leaf.png", Pos = { 0.7, 0.3 }, Size = { 0.047, 0.083 }, Dir = { 0, 0.2 }, Sort = 1 },
		{ Type = "uvdecal", SpriteImg = "images/bg_ripple.png", Pos = { 0.3, 0.55 }, Size = { 0.187, 0.083 }, Dir = { 0.1, 0 }, Sort = -0.5, ID = "ripple" },
		{ Type = "glowdecal", SpriteImg = "images/bg_star.png", Pos = { 0.8, 0.6 }, Size = { 0.07, 0.125 }, Sort = 2 },
		{ Type = "pandecal", SpriteImg = "images/bg_cloud.png", Pos = { 0.2, 0.05 }, Size = { 0.187, 0.167 }, Dir = { 0.03, 0 }, Sort = 3, ID = "cloud" },
	},
	Waypoints =
	{
		{ Pos = { 0.25, 0.5 }, ID = 1 },
		{ Pos = { 0.5, 0.5 }, ID = 2 },
		{ Pos = { 0.75, 0.5 } },
	},
}
