-- What the game's sounds are: named tracks and stings under music/, the loop
-- among the bank's sounds, and the effects that may not overlap or that
-- restart when played again. Streams under music/ named nowhere here become
-- tracks after these.
SoundMap =
{
	{ Name = "theme_main", Type = "music" },
	{ Name = "theme_loading", Type = "music" },
	{ Name = "theme_level_win", Type = "music" },
	{ Name = "theme_level_lose", Type = "music" },
	{ Name = "sting_level_lose", Type = "sting" },
	{ Name = "sting_hush", Type = "sting_pause" },
	{ Name = "lantern_hum", Type = "loop" },
	{ Name = "portal_open", Type = "unique" },
	{ Name = "mage_appear", Type = "unique" },
	{ Name = "shop_open", Type = "unique" },
	{ Name = "win_confetti", Type = "unique" },
	{ Name = "power_recharge_full", Type = "interrupt" },
	{ Name = "power_recharge_notfull", Type = "interrupt" },
}
