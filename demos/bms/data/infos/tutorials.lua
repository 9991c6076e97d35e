-- The in-level tutorials of the sample levels, one chain a level. Positions
-- are word[x,y]: block and tile words name cells, screen words fractions of
-- the screen, widget_<name> pixels of the 1366 x 768 layout from the named
-- widget of the in-level display. The text boxes stand at the top of the
-- screen, over the goal counters, clear of the board's top row; a box that
-- would hide a cell its step asks for moves out of its way by itself.
Tutorials =
{
	-- Fernhollow Gate: a word of welcome, then the two lit tokens make a blue
	-- line (the token beside them may be swapped too).
	{
		Name = "l1_welcome", LevelID = 1, TutorialType = "ShowDialog", ChainedTutorial = "l1_first_match",
		LocText = "TUT_WELCOME", TextPosition = "screen[0.3,0.0]", ShowTapToClose = true, OneShotID = 1,
	},
	{
		Name = "l1_first_match", LevelID = 1, TutorialType = "MatchBlocks",
		LocText = "TUT_FIRST_MATCH", TextPosition = "screen[0.3,0.0]", UnlockedBlocks = "a[2,4] b[3,4] c[4,4]",
		LightName = "effects/tutorial_light.png", LightPositions = "block[2,4] block[3,4]",
		ArrowName = "ui_img/tutorial_arrow.png", ArrowPositions = "blocktl[2,4]", OneShotID = 2,
	},
	-- Lantern Brook: drag the board.
	{
		Name = "l2_look_around", LevelID = 2, TutorialType = "MoveCamera",
		LocText = "TUT_DRAG_BOARD", TextPosition = "screen[0.3,0.0]", StartDelay = 0.5, OneShotID = 3,
	},
	-- Ashmire Steps: the hero's first walk, an imp at work, the way to the exit, a gift and a spell
	-- (the red one, in the second slot) cast on the tile below the imp's.
	{
		Name = "l4_set_path", LevelID = 4, TutorialType = "SetPath", GoToBlock = "[0,3]", ChainedTutorial = "l4_go_to",
		OneShotID = 5,
	},
	{
		Name = "l4_go_to", LevelID = 4, TutorialType = "GoToBlock", ChainedTutorial = "l4_arrive", LocText = "TUT_GO_TO",
		TextPosition = "screen[0.3,0.0]", GoToBlock = "[2,3]", UnlockedBlocks = "a[2,3]",
		ArrowName = "ui_img/tutorial_arrow.png", ArrowPositions = "blocktl[2,3]", CenterCamera = "block[2,3]",
		OneShotID = 6,
	},
	{
		Name = "l4_arrive", LevelID = 4, TutorialType = "ArriveToBlock", ChainedTutorial = "l4_imp", LocText = "TUT_ARRIVE",
		TextPosition = "screen[0.3,0.0]", ArriveToBlock = "[2,3]", OneShotID = 7,
	},
	{
		Name = "l4_imp", LevelID = 4, TutorialType = "ActivateWalker", ChainedTutorial = "l4_flyby", LocText = "TUT_IMP",
		TextPosition = "screen[0.3,0.0]", GoToBlock = "[3,3]", LightName = "effects/tutorial_light.png",
		LightPositions = "block[3,3]", OneShotID = 8,
	},
	{
		Name = "l4_flyby", LevelID = 4, TutorialType = "CameraFlyby", ChainedTutorial = "l4_gift", LocText = "TUT_FLYBY",
		TextPosition = "screen[0.3,0.0]", PathWaypoints = "tile[3,4] tile[6,6]", DrawPath = true, OneShotID = 9,
	},
	{
		Name = "l4_gift", LevelID = 4, TutorialType = "AddReward", ChainedTutorial = "l4_spell", Reward = "WildTokens",
		OneShotID = 10,
	},
	{
		Name = "l4_spell", LevelID = 4, TutorialType = "CastSpell", LocText = "TUT_FIRST_SPELL",
		TextPosition = "screen[0.3,0.0]", ArrowName = "ui_img/tutorial_arrow.png",
		-- The spell lands on that one tile only: it is lit and has an arrow of its own.
		ArrowPositions = "widget_slot_02[20,-90] blocktl[3,4]", SpellToCast = "Ember_Burst", UnlockedBlocks = "a[3,4]",
		LightName = "effects/tutorial_light.png", LightPositions = "block[3,4]", CenterCamera = "block[3,4]",
		OneShotID = 11,
	},
	-- Cinder Ridge: a dark board larger than the screen, and the minimap that
	-- shows where its switch, its boss and the hero are.
	{
		Name = "l5_minimap", LevelID = 5, TutorialType = "OpenMinimap", LocText = "TUT_MINIMAP",
		TextPosition = "screen[0.3,0.0]", ArrowName = "ui_img/tutorial_arrow.png",
		-- The step opens the minimap itself: the arrow shows its close button.
		ArrowPositions = "widget_close_btn[9,-76]", OneShotID = 12,
	},
}
