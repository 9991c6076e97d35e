-- Depths of the parallax backdrops. A layer's Distance picks how fast it
-- follows the camera (ScaleX, ScaleY) and how large it is drawn (ScaleZoom):
-- between two planes the values run linearly, beyond the outer planes they
-- stay those of the plane. The board itself lies on the game plane; layers
-- behind it (Distance above 0) are drawn before the board, the rest after.
Parallax =
{
	NearPlane = { Distance = -1, ScaleX = 1.5, ScaleY = 1.25, ScaleZoom = 1.2 },
	GamePlane = { Distance = 0, ScaleX = 1, ScaleY = 1, ScaleZoom = 1 },
	FarPlane = { Distance = 4, ScaleX = 0.2, ScaleY = 0.1, ScaleZoom = 0.8 },
}

-- What the parallax editor offers to pick pictures from.
Editor =
{
	SpriteSets = { "ui_img/sprites.lua", "effects/sprites.lua" },
	ImageSets = { "images" },
}
