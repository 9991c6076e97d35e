-- The world map: a 5 x 3 grid of 512-pixel tiles over Fernhollow and, past the
-- first gate, Ashmire under its clouds; past the second the Thornwood, and past
-- the third Morvane's Hall, the final level. Waypoints carry their level's
-- record (the final level is record 8, last on the road) or -n for gate n.
-- Positions are fractions of the 1366 x 768 screen.
BG =
{
	Info =
	{
		BackgroundImg = "",
		Min = { 0, 0 },
		Max = { 1.874085, 2 },
		Width = 5,
		Height = 3,
		TileSize = { 0.374817, 0.666667 },
		OrigWidth = 1366,
		OrigHeight = 768,
		UseSizeFromFile = 1,
	},
	BackgroundTiles =
	{
		{ Img = "map/tile_meadow.png", x = 0, y = 0, Rot = 0 },
		{ Img = "map/tile_forest.png", x = 1, y = 0, Rot = 0 },
		{ Img = "map/tile_meadow.png", x = 2, y = 0, Rot = 1 },
		{ Img = "map/tile_shore_3_0.png", x = 3, y = 0, Rot = 0 },
		{ Img = "map/tile_ash.png", x = 4, y = 0, Rot = 2 },
		{ Img = "map/tile_forest.png", x = 0, y = 1, Rot = 2 },
		{ Img = "map/tile_meadow.png", x = 1, y = 1, Rot = 0 },
		{ Img = "map/tile_forest.png", x = 2, y = 1, Rot = 3 },
		{ Img = "map/tile_shore_3_1.png", x = 3, y = 1, Rot = 0 },
		{ Img = "map/tile_shore_4_1.png", x = 4, y = 1, Rot = 0 },
		{ Img = "map/tile_meadow.png", x = 0, y = 2, Rot = 1 },
		{ Img = "map/tile_forest.png", x = 1, y = 2, Rot = 0 },
		{ Img = "map/tile_meadow.png", x = 2, y = 2, Rot = 2 },
		{ Img = "map/tile_forest.png", x = 3, y = 2, Rot = 0 },
		{ Img = "map/tile_shore_4_2.png", x = 4, y = 2, Rot = 0 },
	},
	Background =
	{
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 1.05, 0.25 }, Size = { 0.35, 0.45 }, Sort = 5, ID = "ash_cloud_0" },
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 1.35, 0.55 }, Size = { 0.4, 0.5 }, Sort = 5, ID = "ash_cloud_1" },
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 1.2, 0.85 }, Size = { 0.35, 0.4 }, Sort = 5, ID = "ash_cloud_02" },
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 0.9, 1.35 }, Size = { 0.4, 0.35 }, Sort = 5, ID = "thorn_cloud_0" },
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 0.5, 1.45 }, Size = { 0.4, 0.35 }, Sort = 5, ID = "thorn_cloud_1" },
		{ Type = "decal", SpriteImg = "map/cloud.png", Pos = { 0.45, 1.8 }, Size = { 0.35, 0.3 }, Sort = 5, ID = "morvane_cloud_0" },
	},
}

Waypoints =
{
	{ Pos = { 0.15, 0.95 }, ID = 1, Type = "Level" },
	{ Pos = { 0.35, 0.8 }, ID = 2, Type = "Level" },
	{ Pos = { 0.55, 0.9 }, ID = 3, Type = "Level" },
	{ Pos = { 0.8, 0.7 }, ID = -1, Type = "Gate" },
	{ Pos = { 1.1, 0.6 }, ID = 4, Type = "Level" },
	{ Pos = { 1.4, 0.7 }, ID = 5, Type = "Level" },
	{ Pos = { 1.65, 0.9 }, ID = 6, Type = "Level" },
	{ Pos = { 1.6, 1.2 }, ID = 7, Type = "Level" },
	{ Pos = { 1.35, 1.35 }, ID = -2, Type = "Gate" },
	{ Pos = { 1.05, 1.3 }, ID = 9, Type = "Level" },
	{ Pos = { 0.75, 1.45 }, ID = 10, Type = "Level" },
	{ Pos = { 0.45, 1.4 }, ID = 11, Type = "Level" },
	{ Pos = { 0.25, 1.6 }, ID = -3, Type = "Gate" },
	{ Pos = { 0.5, 1.8 }, ID = 8, Type = "Level" },
	-- The Saltmarsh: on the map once its content pack is installed.
	{ Pos = { 0.95, 1.75 }, ID = 901, Type = "Level" },
	{ Pos = { 1.25, 1.85 }, ID = 902, Type = "Level" },
	{ Pos = { 1.55, 1.75 }, ID = 903, Type = "Level" },
}
