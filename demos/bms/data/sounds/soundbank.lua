-- The game's sound bank: each entry names one file of an effect; entries of
-- one name are its variants.
SoundBank = {
	-- At random.
	{ Name = "click", Filename = "sounds/click.wav", ForceCache = 1 },
	{ Name = "click", Filename = "sounds/pop1.wav", SoundBias = 0.8 },
	-- In turn.
	{ Name = "pop", Filename = "sounds/pop1.wav", Cyclic = true },
	{ Name = "pop", Filename = "sounds/pop2.wav" },
	{ Name = "pop", Filename = "sounds/pop3.wav" },
	-- By level: more plays in one frame pick a stronger variant.
	{ Name = "match", Filename = "sounds/match.wav", Level = 1, PitchRandMin = 0.95, PitchRandMax = 1.05 },
	{ Name = "match", Filename = "sounds/chime.ogg", Level = 3 },
	{ Name = "match", Filename = "sounds/burst.ogg", Level = 5, PitchRand = 1.1 },
	-- Only in the collector's edition.
	{ Name = "treasure", Filename = "sounds/gold.wav", Version = "ce;premium" },
	-- From the language's own folder.
	{ Name = "hello", Filename = "sounds/hello.wav", Localized = true },
	-- What the settings dialog plays while its sound and voice sliders move.
	{ Name = "sound_test", Filename = "sounds/chime.ogg" },
	{ Name = "vo_test", Filename = "sounds/voice_line.ogg" },
	-- What the board and the screens play.
	{ Name = "token_clear_1", Filename = "sounds/token_clear_1.wav" },
	{ Name = "token_clear_2", Filename = "sounds/token_clear_2.wav" },
	{ Name = "token_clear_3", Filename = "sounds/token_clear_3.wav" },
	{ Name = "token_clear_4", Filename = "sounds/token_clear_4.wav" },
	{ Name = "token_clear_5", Filename = "sounds/token_clear_5.wav" },
	{ Name = "token_combo_1", Filename = "sounds/token_combo_1.wav" },
	{ Name = "token_combo_2", Filename = "sounds/token_combo_2.wav" },
	{ Name = "token_combo_3", Filename = "sounds/token_combo_3.wav" },
	{ Name = "token_combo_4", Filename = "sounds/token_combo_4.wav" },
	{ Name = "token_combo_5", Filename = "sounds/token_combo_5.wav" },
	{ Name = "portal_open", Filename = "sounds/portal_open.wav" },
	{ Name = "achievement", Filename = "sounds/achievement.wav" },
	{ Name = "mage_appear", Filename = "sounds/mage_appear.wav" },
	{ Name = "fx_wild", Filename = "sounds/fx_wild.wav" },
	{ Name = "fx_levelnode", Filename = "sounds/fx_levelnode.wav" },
	{ Name = "shop_open", Filename = "sounds/shop_open.wav" },
	{ Name = "shop_confirm", Filename = "sounds/shop_confirm.wav" },
	{ Name = "shop_spell_charge", Filename = "sounds/shop_spell_charge.wav" },
	{ Name = "shop_special_add", Filename = "sounds/shop_special_add.wav" },
	{ Name = "button_press", Filename = "sounds/button_press.wav" },
	{ Name = "win_confetti", Filename = "sounds/win_confetti.wav" },
	{ Name = "win_fireball_fly", Filename = "sounds/win_fireball_fly.wav" },
	{ Name = "win_fireball_hit", Filename = "sounds/win_fireball_hit.wav" },
	{ Name = "power_recharge_full", Filename = "sounds/power_recharge_full.wav" },
	{ Name = "power_recharge_notfull", Filename = "sounds/power_recharge_notfull.wav" },
	{ Name = "lantern_activate", Filename = "sounds/lantern_activate.wav" },
	{ Name = "lantern_press", Filename = "sounds/lantern_press.wav" },
	{ Name = "char1_head_cry", Filename = "sounds/char1_head_cry.wav" },
	{ Name = "char2_head_cry", Filename = "sounds/char2_head_cry.wav" },
	{ Name = "lantern_hum", Filename = "sounds/lantern_hum.wav" },
	{ Name = "map_level_complete", Filename = "sounds/map_level_complete.wav" },
	{ Name = "map_level_unlock", Filename = "sounds/map_level_unlock.wav" },
	{ Name = "map_avatar_move", Filename = "sounds/map_avatar_move.wav" },
	{ Name = "map_avatar_stop", Filename = "sounds/map_avatar_stop.wav" },
	{ Name = "map_gate_unlock", Filename = "sounds/map_gate_unlock.wav" },
}
