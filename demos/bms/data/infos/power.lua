-- The spells the player casts, one default per block colour; the red blocks
-- offer a second spell from level 3 on. Logic names the spell's kind, its
-- bracketed text the kind's parameter; Target and Size give its area. A match
-- of three adds 1 to its colour's spell, so the red default is ready after a
-- few.
Power =
{
	{
		Name = "ember_burst", Icon = "spell_ember", DescTxt = "SPELL_EMBER_DESC", Logic = "Damage[3]",
		Target = "CROSS", Size = 1, TriggerProjectile = "firefly", TriggerSprite = "firefx",
		OverlaySprite = "circle", TriggerVO = "spell_cast", TriggerVideo = "fx_ember[0.5]", TriggerExplosion = 1.0,
		Color = "red", ActivationCost = 3, IsDefault = true, Cursor = "cursor_spell",
	},
	{
		Name = "ember_row", Icon = "spell_ember_row", DescTxt = "SPELL_EMBER_ROW_DESC", Logic = "ClearTile",
		Target = "CONE_RIGHT", Size = 2, TriggerSprite = "firefx", OverlaySprite = "circle", Color = "red",
		ActivationCost = 150, LevelUnlock = 3, Cursor = "cursor_spell",
	},
	{
		Name = "tide_wash", Icon = "spell_tide", DescTxt = "SPELL_TIDE_DESC", Logic = "SwapBlocks",
		Target = "TILE", TriggerSprite = "firefx", Color = "blue", IsDefault = true, Cursor = "cursor_spell",
	},
	{
		Name = "moss_snare", Icon = "spell_moss", DescTxt = "SPELL_MOSS_DESC", Logic = "FortifyTile",
		Target = "BLOCK", Size = 1, Delay = 0.25, TriggerSprite = "firefx", OverlaySprite = "circle",
		Color = "green", ActivationCost = 80, IsDefault = true, Cursor = "cursor_spell",
	},
	{
		Name = "sun_flare", Icon = "spell_sun", DescTxt = "SPELL_SUN_DESC", Logic = "Teleport",
		Target = "TILE", Range = 3, TriggerSprite = "firefx", Color = "yellow", IsDefault = true,
		Cursor = "cursor_spell",
	},
	{
		Name = "dusk_summon", Icon = "spell_dusk", DescTxt = "SPELL_DUSK_DESC", Logic = "Summon[mossbeetle]",
		Target = "TILE", TriggerSprite = "firefx", Color = "purple", ActivationCost = 140,
		Range = 4, IsDefault = true, Cursor = "cursor_spell",
	},
}
