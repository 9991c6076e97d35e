-- The first level's tutorial: match three blocks, then cast the red spell.
Tutorials =
{
	{
		Name = "first_match", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "first_spell",
		LocText = "TUT_FIRST_MATCH", TextPosition = "screen[0.5,0.2]", UnlockedBlocks = "a[2,3] b[3,3] c[4,2]",
		ArrowName = "tutorial_arrow", ArrowPositions = "block[4,2]", OneShotID = 1,
	},
	{
		Name = "first_spell", LevelID = 1, TutorialType = "CastSpell", LocText = "TUT_FIRST_SPELL",
		TextPosition = "screen[0.5,0.2]", ArrowName = "tutorial_arrow", ArrowPositions = "widget_spells[683,700]",
		SpellToCast = "Ember_Burst", ShowTapToClose = true, OneShotID = 2,
	},
}
