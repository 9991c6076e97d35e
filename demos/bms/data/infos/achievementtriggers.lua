-- What earns the achievements. A trigger fires once all its conditions hold:
-- keywords set (or, with "!", not set), counters at least or at most their
-- numbers, timers above or below theirs, other achievements earned. A name
-- with [n] earns that level; a name without an achievement is kept as a
-- hidden one. Firing raises and lowers counters and sets keywords.
AchievementTriggers = {
  { Name = "first_steps", KeywordsInc = "played" },
  { Name = "critter_catcher", CounterAbove = "critters[10]" },
  { Name = "critter_catcher[2]", CounterAbove = "critters[25]" },
  { Name = "collector", CounterAbove = "gems[100]", TriggerIncCounter = "badges" },
  { Name = "badge_keeper", CounterAbove = "badges[1]" },
  { Name = "careful", KeywordsInc = "level_won, !used_hint", KeywordsEx = "cheated" },
  -- A hidden gate: finding it is kept without a popup, and leads to the explorer.
  { Name = "secret_gate", KeywordsInc = "found_gate", TriggerSetKeyword = "gate_known" },
  { Name = "explorer", Achievement = "secret_gate", KeywordsInc = "gate_known" },
}
