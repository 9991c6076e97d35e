-- Snow over the gate: a layer of small far flakes and a layer of large near
-- ones, blown to the right by a light wind that varies a little.
SnowVFX =
{
	Speed = 0.6,
	PreInit = 1,
	WindDir = { 0.08, 0 },
	WindRand = 0.1,
	WindBaseForce = 0.04,
	Layers =
	{
		{ Max = 60, Texture = "effects/flake.png", Distance = { 0.3, 0.5 }, },
		{ Max = 25, Texture = "effects/flake.png", Distance = { 0.7, 1 }, },
	},
}
