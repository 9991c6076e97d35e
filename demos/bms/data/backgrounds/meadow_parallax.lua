-- The meadow behind the board: a far sky, rolling hills, a swaying leaf and
-- a walking keeper behind the game plane; a striped clip and a fringe of
-- grass in front of it.
BGP =
{
	Info =
	{
		OrigWidth = 1366,
		OrigHeight = 768,
	},
	Layers =
	{
		{ Type = "image", Name = "sky", File = "images/pl_sky.png", Distance = 4, Pos = { -0.1, 0 }, Size = { 1.2, 0.6 } },
		{ Type = "image", Name = "hills", File = "images/pl_hills.png", Distance = 2, Pos = { -0.05, 0.35 }, Size = { 1.1, 0.4 }, Color = { 0.9, 1, 0.9, 1 } },
		{ Type = "vanim", Name = "leaf", File = "sway", Distance = 1, Pos = { 0.2, 0.55 }, SimpleScale = 1.5,
		  MeshOptions = { { Entry = "leaf", ForceTex = "images/pl_leaf_autumn.png" } } },
		{ Type = "biped", Name = "walker", File = "strider", PostCat = "", Distance = 0.5, Pos = { 0.7, 0.8 } },
		{ Type = "stream", Name = "stripes", File = "video/test_stripes.ogv", Distance = -0.5, Pos = { 0.8, 0.05 }, Size = { 0.15, 0.1 } },
		{ Type = "image", Name = "grass", File = "images/pl_grass.png", Distance = -1, Pos = { 0, 0.85 }, ClipY = 8 },
	},
}
