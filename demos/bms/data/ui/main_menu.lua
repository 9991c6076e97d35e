-- The title screen's backdrop: the moor at dusk behind the panel, clouds
-- drifting over it and a few stars coming out. Every element sorts below 0,
-- so it is drawn behind the panels: the title's popups stand in front of it.
-- Positions (the top left) and sizes are fractions of the 1366 x 768 screen.
BGScene =
{
	Info =
	{
		BackgroundImg = "ui_img/title_backdrop.jpg",
		OrigWidth = 1366,
		OrigHeight = 768,
	},
	Background =
	{
		{ Type = "pandecal", SpriteImg = "ui_img/title_cloud.png", Pos = { 0.12, 0.36 }, Size = { 0.15, 0.13 }, Dir = { 0.006, 0 }, Sort = -3, ID = "cloud_far" },
		{ Type = "pandecal", SpriteImg = "ui_img/title_cloud.png", Pos = { 0.86, 0.3 }, Size = { 0.22, 0.19 }, Dir = { 0.01, 0 }, Sort = -2, ID = "cloud_near" },
		{ Type = "glowdecal", SpriteImg = "ui_img/title_twinkle.png", Pos = { 0.06, 0.2 }, Size = { 0.02, 0.036 }, Sort = -1 },
		{ Type = "glowdecal", SpriteImg = "ui_img/title_twinkle.png", Pos = { 0.2, 0.12 }, Size = { 0.016, 0.028 }, Sort = -1 },
		{ Type = "glowdecal", SpriteImg = "ui_img/title_twinkle.png", Pos = { 0.94, 0.17 }, Size = { 0.02, 0.036 }, Sort = -1 },
		{ Type = "rotdecal", SpriteImg = "ui_img/title_twinkle.png", Pos = { 0.8, 0.08 }, Size = { 0.016, 0.028 }, Dir = { 0.4, 0 }, Sort = -1 },
	},
}
