-- What earns the achievements. A trigger fires once all its conditions hold:
-- keywords set (or, with "!", not set), counters at least or at most their
-- numbers, timers above or below theirs, other achievements earned. A name
-- with [n] earns that level; a name without an achievement is kept as a
-- hidden one. Firing raises and lowers counters and sets keywords.
AchievementTriggers = {
  { Name = "first_steps", KeywordsInc = "played" },
  -- A critter is caught when a foe is defeated or a caged one set free; the
  -- road holds six that must be caught, so its first tier comes on the way.
  { Name = "critter_catcher", CounterAbove = "critters[5]" },
  { Name = "critter_catcher[2]", CounterAbove = "critters[25]" },
  { Name = "collector", CounterAbove = "gems[100]", TriggerIncCounter = "badges" },
  { Name = "badge_keeper", CounterAbove = "badges[1]" },
  { Name = "careful", KeywordsInc = "level_won, !used_hint", KeywordsEx = "cheated" },
  -- A hidden gate: finding it is kept without a popup, and leads to the explorer.
  { Name = "secret_gate", KeywordsInc = "found_gate", TriggerSetKeyword = "gate_known" },
  { Name = "explorer", Achievement = "secret_gate", KeywordsInc = "gate_known" },
  -- The game's counters: a won level, matches in three tiers, every pair of
  -- special tokens, the wizard boss, and the second region revealed.
  { Name = "first_victory", CounterAbove = "unique_levels_complete_count[1]" },
  { Name = "match_maker", CounterAbove = "match_count[10]" },
  { Name = "match_maker[2]", CounterAbove = "match_count[100]" },
  { Name = "match_maker[3]", CounterAbove = "match_count[500]" },
  { Name = "combo_artist", CounterAbove = "combo_slash_slash[1], combo_slash_bomb[1], combo_slash_wild[1], "
      .. "combo_bomb_bomb[1], combo_bomb_wild[1], combo_wild_wild[1]" },
  { Name = "wizard_bane", CounterAbove = "killed_wizard_boss_count[1]" },
  -- A gate's keyword names the region it leads out of: Fernhollow's opens the Ashmire.
  { Name = "ashmire_reached", KeywordsInc = "region_unlocked_fernhollow" },
}
