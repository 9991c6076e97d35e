-- What spells and attacks throw across the board.
Projectile =
{
	{
		Name = "firefly", Sprite = "firefly", Rotates = false, Particles = "firefly_trail", GenRate = 30,
		Speed = 2.0, ParabolicCurve = 0.2, StartSFX = "spell_cast", ArriveSFX = "spell_hit",
	},
}
