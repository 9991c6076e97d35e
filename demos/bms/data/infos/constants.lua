-- Tuning values that override the game's built-in defaults by name. ValueStr
-- holds a text constant, Data a number. ExportToVaruderu = 1 puts a constant
-- on the tuning sheet, which may then override it.
Constants =
{
	{ Name = "MAX_LIVES", Data = 5, ExportToVaruderu = 1 },
	{ Name = "LIFE_RECHARGE_SPEED", Data = 1200, ExportToVaruderu = 1 },
	{ Name = "GIFT_NUM_FRIENDS", Data = 8 },
	{ Name = "SHOW_RATE_AFTER_LEVEL", Data = 12 },
	{ Name = "ACHIEVEMENT_POPUP_SHOWTIME", Data = 4.5, ExportToVaruderu = 1 },
	-- The road is short: its achievements count from the first level.
	{ Name = "UNLOCK_ACH_LEVEL", Data = 1 },
	{ Name = "BLOCKER_TARGET", Data = 4 },
	{ Name = "WILDCARD_RANGE", Data = 6 },
	{ Name = "CRITTER_FADE_SPEED", Data = 2.5 },
	{ Name = "BIGBAD_HIGH_HEALTH", Data = 0.66 },
	{ Name = "BIGBAD_MEDIUM_HEALTH", Data = 0.4 },
	{ Name = "UNLOCK_SLASH_TOKEN", Data = 2 },
	{ Name = "UNLOCK_WILD_TOKEN", Data = 3 },
	{ Name = "UNLOCK_BOMB_TOKEN", Data = 4 },
	{ Name = "CHARACTER_SKIN_1", ValueStr = "char1_" },
	{ Name = "CHARACTER_SKIN_2", ValueStr = "char2_", ExportToVaruderu = 1 },
	{ Name = "CHARACTER_SKIN_3", ValueStr = "char3_" },
	{ Name = "CHARACTER_SKIN_4", ValueStr = "char4_" },
	-- What the developer's cheat board switches and reads.
	{ Name = "ENABLE_TURN_TOKENS", Data = 0 },
	{ Name = "XMAS_EVENT_STATE", Data = 0 },
	{ Name = "NEW_YEAR_EVENT_STATE", Data = 0 },
	{ Name = "INTERSTITIAL_FLOODCONTROL", Data = 1800 },
	{ Name = "TEST_OFFERS_ZONE_ID", ValueStr = "7c3e9a1" },
	{ Name = "TWO_FINGER_PAN_SPEED_MULT", Data = 0.045 },
	{ Name = "GIFT_RECHARGE_SPEED", Data = 86400 },
}
