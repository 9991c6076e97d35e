-- The spells the player casts, one default per block colour; the red blocks
-- offer a second spell from level 3 on.
Power =
{
	{
		Name = "ember_burst", Icon = "spell_ember", DescTxt = "SPELL_EMBER_DESC", Logic = "Explode[3]",
		Target = "block", Size = 3, TriggerProjectile = "firefly", TriggerSprite = "spell_ember_cast",
		TriggerVO = "spell_cast", TriggerVideo = "fx_ember[0.5]", TriggerExplosion = 1.0,
		Color = "red", ActivationCost = 120, IsDefault = true, Cursor = "cursor_spell",
	},
	{
		Name = "ember_row", Icon = "spell_ember_row", DescTxt = "SPELL_EMBER_ROW_DESC", Logic = "ClearRow",
		Target = "row", TriggerSprite = "spell_ember_cast", Color = "red", ActivationCost = 150,
		LevelUnlock = 3, Cursor = "cursor_spell",
	},
	{
		Name = "tide_wash", Icon = "spell_tide", DescTxt = "SPELL_TIDE_DESC", Logic = "ClearColumn",
		Target = "column", TriggerSprite = "spell_tide_cast", Color = "blue", IsDefault = true,
		Cursor = "cursor_spell",
	},
	{
		Name = "moss_snare", Icon = "spell_moss", DescTxt = "SPELL_MOSS_DESC", Logic = "Effect[slow_walkers]",
		Target = "board", TriggerSprite = "spell_moss_cast", Color = "green", ActivationCost = 80,
		IsDefault = true, Cursor = "cursor_spell",
	},
	{
		Name = "sun_flare", Icon = "spell_sun", DescTxt = "SPELL_SUN_DESC", Logic = "Wild[2]",
		Target = "block", Size = 2, TriggerSprite = "spell_sun_cast", Color = "yellow", IsDefault = true,
		Cursor = "cursor_spell",
	},
	{
		Name = "dusk_summon", Icon = "spell_dusk", DescTxt = "SPELL_DUSK_DESC", Logic = "Summon[mossbeetle]",
		Target = "block", TriggerSprite = "spell_dusk_cast", Color = "purple", ActivationCost = 140,
		Range = 4, IsDefault = true, Cursor = "cursor_spell",
	},
}
