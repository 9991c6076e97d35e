-- The kinds of walker that move over the board. The enemies share the imp's
-- animations ("walker_" + idle, walk_right, ...); bosses wear its crowned
-- chief's ("chief_"), are bigger, tougher, shake a stun off sooner and glow
-- ("boss_magic") as they attack. A clear under a walker takes one point off
-- it, so the imp boss's points are what a player can deal in its level's
-- thirty-five turns.
-- The big bad of the last level is "BigBad1". The hero's animations are
-- "char1_" and "char2_" ones, one set for each hero; the racer and the
-- sibling wear the other hero's.
Walker =
{
	{
		Name = "mossbeetle", BaseType = "walker", MaxMove = 1, MoveDelay = 2, Power = 1, HP = 10,
		AnimBase = "mossbeetle_", SpriteBase = "mossbeetle", Scale = 1.0, Score = 50,
		Waypoints = "start[1,1] turn[4,1] end[4,5]",
	},
	{ Name = "spider", BaseType = "SPIDER", MaxMove = 1, MoveDelay = 1, StunDuration = 2, HP = 10, AnimBase = "walker_", Scale = 1.0 },
	{ Name = "ooze", BaseType = "OOZE", MaxMove = 1, MoveDelay = 2, StunDuration = 2, HP = 12, AnimBase = "walker_", Scale = 1.0, WalkSpeedMult = 0.8 },
	{ Name = "yeti", BaseType = "YETI", MaxMove = 2, MoveDelay = 1, StunDuration = 2, HP = 16, AnimBase = "walker_", Scale = 1.2 },
	{ Name = "imp", BaseType = "IMP", MaxMove = 3, MoveDelay = 2, StunDuration = 3, HP = 8, AnimBase = "walker_", Scale = 0.9, WalkSpeedMult = 1.5 },
	{ Name = "sandworm", BaseType = "sandworm", MaxMove = 0, MoveDelay = 1, StunDuration = 0, HP = 20, AnimBase = "walker_", Scale = 1.0 },
	{ Name = "blockerbot", BaseType = "BBOT", MaxMove = 2, MoveDelay = 1, StunDuration = 2, HP = 14, AnimBase = "walker_", Scale = 1.0 },
	{ Name = "spider_boss", BaseType = "BOSSSPIDER", MaxMove = 1, MoveDelay = 1, StunDuration = 1, HP = 40, AnimBase = "chief_", Scale = 1.6, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "ooze_boss", BaseType = "BOSSOOZE", MaxMove = 1, MoveDelay = 2, StunDuration = 1, HP = 40, AnimBase = "chief_", Scale = 1.6, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "yeti_boss", BaseType = "BOSSYETI", MaxMove = 2, MoveDelay = 1, StunDuration = 1, HP = 50, AnimBase = "chief_", Scale = 1.8, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "imp_boss", BaseType = "BOSSIMP", MaxMove = 3, MoveDelay = 2, StunDuration = 1, HP = 9, AnimBase = "chief_", Scale = 1.5, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "wizard_boss", BaseType = "BOSSWIZARD", MaxMove = 1, MoveDelay = 2, StunDuration = 1, HP = 60, AnimBase = "chief_", Scale = 1.8, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "blockerbot_boss", BaseType = "BOSSBBOT", MaxMove = 2, MoveDelay = 1, StunDuration = 1, HP = 50, AnimBase = "chief_", Scale = 1.8, HeightN = 1, MagicVideo = "boss_magic" },
	{ Name = "player", BaseType = "PLAYER", HP = 10, AnimBase = "char1_", Scale = 1.0 },
	{
		Name = "racer", BaseType = "RACER", MaxMove = 3, MoveDelay = 1, HP = 10, AnimBase = "char2_", Scale = 1.0,
		Waypoints = "first[2,2] second[5,2]",
	},
	{ Name = "Sibling1", BaseType = "SIBLING", HP = 10, AnimBase = "char2_", Scale = 1.0 },
	{ Name = "summon", BaseType = "SUMMON", MaxMove = 2, MoveDelay = 2, HP = 10, AnimBase = "walker_", Scale = 0.8, MagicVideo = "effect_imp" },
	{ Name = "bigbad", BaseType = "BIGBAD", MaxMove = 1, MoveDelay = 3, StunDuration = 0, HP = 100, AnimBase = "chief_", Scale = 2.0, HeightN = 1, CanAdd = false },
	{ Name = "BigBad1", BaseType = "BIGBAD", MaxMove = 1, MoveDelay = 1, StunDuration = 0, HP = 100, AnimBase = "chief_", Scale = 2.2, HeightN = 1, CanAdd = false },
}
