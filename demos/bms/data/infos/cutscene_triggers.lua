-- When cutscenes play. Logic names the event and, for gates and levels, its
-- number; CutsceneName a storyboard of infos/video_storyboard.lua or of
-- infos/stream_storyboard.lua; ReturnToState where the game goes afterwards
-- ("level[n]" starts level n). Each plays once per profile, gates every time.
CutsceneTriggers =
{
	{ ID = 1, Logic = "NewGame", CutsceneName = "opening", ReturnToState = "level[1]" },
	{ ID = 2, Logic = "Gate[1]", CutsceneName = "opening_gate", ReturnToState = "map" },
	{ ID = 3, Logic = "LevelStarted[2]", CutsceneName = "brook_intro", ReturnToState = "level[2]" },
	{ ID = 6, Logic = "Gate[2]", CutsceneName = "gate_ashmire", ReturnToState = "map" },
	{ ID = 7, Logic = "Gate[3]", CutsceneName = "gate_thornwood", ReturnToState = "map" },
	-- The road's end: after the final level, its scene and then the credits.
	{ ID = 5, Logic = "LevelFinished[8]", CutsceneName = "finale", ReturnToState = "credits" },
}
