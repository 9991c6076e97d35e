Projectile =
{
	{ Name = "pebble" },
	{ Name = "spark", PlayVideo = "spark_video", PlayAnim = "spin", Sprite = "spark.png", Rotates = false,
	  Particles = "sparkle", GenRate = 20, Speed = 3.5, ParabolicCurve = 0.25, StartSFX = "whoosh",
	  LoopSFX = "hum", ArriveSFX = "pop", Delay = 0.1 },
	{ Sprite = "nameless.png" },
}
