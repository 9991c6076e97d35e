-- A backdrop made of one picture, split into a 1 by 1 grid when it loads,
-- with a cloud drifting across it.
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
		{ Type = "pandecal", SpriteImg = "images/bg_cloud.png", Pos = { 0.05, 0.05 }, Size = { 0.094, 0.083 }, Dir = { 0.02, 0 }, Sort = 1, ID = "cloud" },
	},
}
