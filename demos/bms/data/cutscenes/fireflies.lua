-- Fireflies over the glade, authored on an 800 x 600 screen: a swarm of
-- sparks drifting on a loop around the centre, their picture turning to
-- stars at the second second, and a burst of light at the centre that
-- flares and fades. Four seconds long.
ParticleCutscene =
{
	Settings =
	{
		Looping = 1,
		NativeWidth = 800,
		NativeHeight = 600,
	},
	Particles =
	{
		{
			Name = "swarm",
			MaxC = 40,
			Lifespan = { 1.0, 1.5 },
			UniformSize = 0,
			SquareSize = 1,
			IsAdditive = 1,
			Rotating = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = {
					{ Frame = 0, Value = { -0.25, 0.1 } },
					{ Frame = 60, Value = { 0.25, -0.1 } },
					{ Frame = 120, Value = { -0.25, 0.1 } },
				} },
				{ Name = "Texture", Type = 6, Values = {
					{ Frame = 0, Value = "effects/spark.png" },
					{ Frame = 60, Value = "effects/light_star.png" },
				} },
				{ Name = "Size", Type = 1, Values = { { Frame = 0, Value = { 0.08, 0.08 } } } },
				{ Name = "PartSize", Type = 1, Values = { { Frame = 0, Value = { 0.6, 0.2 } } } },
				{ Name = "Direction", Type = 0, Values = { { Frame = 0, Value = 0 } } },
				{ Name = "DirRandom", Type = 0, Values = { { Frame = 0, Value = 180 } } },
				{ Name = "InitialForce", Type = 0, Values = { { Frame = 0, Value = 0.03 } } },
				{ Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 1, 1, 0.5, 0 } } } },
				{ Name = "ColorMid", Type = 3, Values = {
					{ Frame = 0, Value = { 0.8, 1, 0.3, 1 } },
					{ Frame = 120, Value = { 1, 0.8, 0.3, 1 } },
				} },
				{ Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 0.5, 1, 0.2, 0 } } } },
			},
			Source = { Type = "sphere" },
		},
		{
			Name = "flare",
			MaxC = 20,
			Lifespan = { 0.8, 1.0 },
			UniformSize = 0,
			SquareSize = 0,
			IsAdditive = 1,
			Rotating = 0,
			Timeline =
			{
				{ Name = "Pos", Type = 1, Values = { { Frame = 0, Value = { 0, 0 } } } },
				{ Name = "Texture", Type = 6, Values = { { Frame = 0, Value = "effects/default_part.png" } } },
				{ Name = "Size", Type = 1, Values = { { Frame = 0, Value = { 0.02, 0.02 } } } },
				{ Name = "PartSize", Type = 1, Values = { { Frame = 0, Value = { 0.4, 0.1 } } } },
				{ Name = "InitialForce", Type = 0, Values = { { Frame = 0, Value = 0.15 } } },
				{ Name = "Gravity", Type = 1, Values = { { Frame = 0, Value = { 0, 0.1 } } } },
				{ Name = "ColorStart", Type = 3, Values = { { Frame = 0, Value = { 1, 1, 1, 1 } } } },
				{ Name = "ColorMid", Type = 3, Values = { { Frame = 0, Value = { 1, 0.9, 0.5, 0.8 } } } },
				{ Name = "ColorEnd", Type = 3, Values = { { Frame = 0, Value = { 1, 0.6, 0.2, 0 } } } },
			},
			Source = { Type = "burst_sphere" },
		},
	},
}
