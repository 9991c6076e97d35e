-- Level records for the data-set tests: one with every field, one with none
-- but its ID, the limit and position cases, a duplicate ID and an expert level.
LevelData =
{
	{
		ID = 1, PreQuestLevelID = 7, LevelName = "Mossy Steps", LevelFile = "levels/mossy_steps.lua",
		PsdLevelFile = "mossy_steps.psd", GoalTxt = "GOAL_MOSSY", PlayTxt = "PLAY_MOSSY", Logic = "ScoreLogic",
		Background = "bg_meadow", Border = "border_stone", TileSet = "tiles_meadow",
		LevelNotCompleteIcon = "icon_open", LevelCompleteIcon = "icon_done",
		MoveLimit = 25, TimeLimit = 120.5, Score3Star = 9000, Score2Star = 6000, Score1Star = 3000,
		IsDark = true, WinCon = "points[5000],kill", LoseCon = "a[1|2]|b", GoalIcon = "goal_points",
		Pass = "FirstPass", PathTexture = "path_a", NodeOpen = "node_open", NodeClosed = "node_closed",
		NodeCurrent = "node_current", OGImage = "og_mossy.png", OGDesc = "Cleared the mossy steps",
		PathTarget = "widget_map_btn[683,384]", ForceRate = 1,
		blue = true, red = true, random = true, Green = true, turqoise = 1,
	},
	{ ID = 2 },
	{ ID = 12, TimeLimit = 90, LevelFile = "first.lua", PathTarget = "block[3]" },
	{ ID = 12, LevelFile = "second.lua" },
	{ LevelFile = "no_id.lua" },
	{ ID = 13, PathTarget = "banner[1,2]", MoveLimit = "many", IsDark = "yes" },
	{ ID = -1, LevelFile = "levels/expert_one.lua" },
}
