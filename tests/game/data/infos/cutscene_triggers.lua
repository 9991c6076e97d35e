CutsceneTriggers =
{
	{ ID = 1, Logic = "LevelFinished[12.9]", CutsceneName = "after_twelve", ReturnToState = "menu" },
	{ ID = 2, Logic = "levelstarted[4]" },
	{ ID = 3, Logic = "NewGame[7]" },
	{ ID = 4, Logic = "Gate[2]" },
	{ ID = 5, Logic = "GameComplete" },
	{ ID = 6, Logic = "Sunrise[3]" },
	{ ID = 7, Logic = "Gate" },
	{ ID = 8 },
	{ ID = -1, Logic = "Gate[5]" },
	{ Logic = "Gate[6]" },
}
