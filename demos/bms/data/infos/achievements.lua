-- The achievements the player can earn. Header and Body are text keys (a
-- second level adds "_2" to them and to the icon); Icon may carry its
-- [locked|unlocked] variants; a Hidden one is listed only once earned.
Achievements = {
  { Name = "first_steps", Header = "ACH_FIRST_STEPS", Body = "ACH_FIRST_STEPS_BODY",
    Icon = "ach_steps[_off|_on]", Sound = "achievement", Priority = 1, Points = 5 },
  { Name = "critter_catcher", Levels = 2, Header = "ACH_CRITTERS", Body = "ACH_CRITTERS_BODY",
    Icon = "ach_critter", Sound = "achievement", Priority = 2, Points = 10, Group = "board" },
  { Name = "collector", Header = "ACH_COLLECTOR", Body = "ACH_COLLECTOR_BODY", Icon = "ach_collector[_off|_on]",
    Sound = "achievement", Priority = 2, Reward = "coins", Loot = "coins[50]|gems[2]", Points = 10 },
  { Name = "badge_keeper", Header = "ACH_BADGES", Body = "ACH_BADGES_BODY", Icon = "ach_collector[_off|_on]",
    Sound = "achievement", Priority = 3 },
  { Name = "careful", Header = "ACH_CAREFUL", Body = "ACH_CAREFUL_BODY", Icon = "ach_steps[_off|_on]",
    Sound = "achievement" },
  { Name = "explorer", Header = "ACH_EXPLORER", Body = "ACH_EXPLORER_BODY", Icon = "ach_explorer[_off|_on]",
    Sound = "achievement", Hidden = true, Priority = 4 },
  -- What play earns: the game's own counters and keywords drive these.
  { Name = "first_victory", Header = "ACH_FIRST_VICTORY", Body = "ACH_FIRST_VICTORY_BODY", Icon = "ach_victory",
    Sound = "achievement", Priority = 5, Points = 5 },
  { Name = "match_maker", Levels = 3, Header = "ACH_MATCH_MAKER", Body = "ACH_MATCH_MAKER_BODY", Icon = "ach_match",
    Sound = "achievement", Priority = 2, Points = 10, Group = "board" },
  { Name = "combo_artist", Header = "ACH_COMBO_ARTIST", Body = "ACH_COMBO_ARTIST_BODY", Icon = "ach_combo",
    Sound = "achievement", Priority = 3, Points = 20, Group = "board" },
  { Name = "wizard_bane", Header = "ACH_WIZARD_BANE", Body = "ACH_WIZARD_BANE_BODY", Icon = "ach_boss",
    Sound = "achievement", Priority = 4, Points = 20 },
  { Name = "ashmire_reached", Header = "ACH_ASHMIRE", Body = "ACH_ASHMIRE_BODY", Icon = "ach_region",
    Sound = "achievement", Priority = 3, Points = 10 },
}
