Walker =
{
	{ Name = "hermit" },
	{ Name = "beetle", BaseType = "walker_beetle" },
	{ Name = "toad", BaseType = "walker_toad", Waypoints = "a[1,2] b[3] c[4,5]", MaxMove = 3, MoveDelay = 2,
	  StunDuration = 4, Power = 5, HP = 40, AnimBase = "toad_", SpriteBase = "toad_sprite", PostCat = "swamp",
	  Scale = 1.5, WalkSpeedMult = 0.5, CanAdd = false, Score = 250, WidthP = 1, HeightP = 2, WidthN = 3,
	  HeightN = 4, OnDie = "toad_burst", MagicVideo = "toad_magic" },
	{ BaseType = "walker_ghost" },
}
