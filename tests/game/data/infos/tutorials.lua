Tutorials =
{
	{ Name = "first_match", LevelID = 1, TutorialType = "MatchBlocks", ChainedTutorial = "second_cast",
	  LocText = "TUT_MATCH", TextPosition = "screen[0.5,0.25]", CenterCamera = "block[3,4]",
	  UnlockedBlocks = "a[1,2] b[3] c[4,5]", GoToBlock = "[3,4]", ArriveToBlock = "at[6,7]", LightName = "light_round",
	  LightPositions = "tile[1,1]", ArrowName = "arrow_down",
	  ArrowPositions = "screen[100,200] world[5] widget_map[683,384]", PathWaypoints = "block[1,1]; block[2,1]",
	  DrawPath = true, Reward = "AddLives", ShowTapToClose = true, DisallowNewPath = true, DisableTutorial = true,
	  NotifyObjectives = true, OneShotID = 7, StartDelay = 1.5, SpellToCast = "FireBall" },
	{ Name = "second_cast", LevelID = 0, TutorialType = "CastSpell", GoToBlock = "[3]", Reward = "Bundle3" },
	{ Name = "lower_type", LevelID = 1, TutorialType = "showdialog" },
	{ Name = "negative_level", LevelID = -1, TutorialType = "ShowDialog" },
	{ Name = "no_level", TutorialType = "ShowDialog" },
	{ LevelID = 2, TutorialType = "ShowDialog" },
	{ Name = "no_type", LevelID = 2 },
}
