Power =
{
	{ Name = "FIREBALL", Icon = "icon_fire", DescTxt = "SPELL_FIRE_DESC", Logic = "Damage[2]", Target = "Block",
	  Size = 3, Tutorial = "tut_fire, tut_aim|tut_end", OverlaySprite = "fire_overlay", TriggerSprite = "fire_trigger",
	  TriggerProjectile = "spark", TriggerAnimation = "cast_fire", TriggerVO = "vo_fire", TriggerVideo = "fx_x[0.5]",
	  PlayerVideo = "hero_cast", TriggerExplosion = 2.5, Color = "red", ActivationCost = 250, PreCon = "HasTarget",
	  Delay = 0.75, LevelUnlock = 4, Range = 2, IsDefault = true, Cursor = "cursor_fire" },
	{ Name = "heal", Color = "green" },
	{ Icon = "nameless" },
	{ Name = "Fireball", Color = "blue" },
}
