-- The in-level spell slots' charging fills and frames, the goal icons and the
-- goal arrow.
Sprites = {
  { Name = "spell_ember_charging", ImageFile = "ui_img/spellslots/spell_ember_charging.png", SpriteC = 1 },
  { Name = "spell_ember_row_charging", ImageFile = "ui_img/spellslots/spell_ember_row_charging.png", SpriteC = 1 },
  { Name = "spell_tide_charging", ImageFile = "ui_img/spellslots/spell_tide_charging.png", SpriteC = 1 },
  { Name = "spell_moss_charging", ImageFile = "ui_img/spellslots/spell_moss_charging.png", SpriteC = 1 },
  { Name = "spell_sun_charging", ImageFile = "ui_img/spellslots/spell_sun_charging.png", SpriteC = 1 },
  { Name = "spell_dusk_charging", ImageFile = "ui_img/spellslots/spell_dusk_charging.png", SpriteC = 1 },
  { Name = "goal_icon_tiles_01", ImageFile = "ui_img/spellslots/goal_icon_tiles_01.png", SpriteC = 1 },
  { Name = "goal_icon_treasure_01", ImageFile = "ui_img/spellslots/goal_icon_treasure_01.png", SpriteC = 1 },
  { Name = "goal_icon_key_01", ImageFile = "ui_img/spellslots/goal_icon_key_01.png", SpriteC = 1 },
  { Name = "goal_icon_cage_01", ImageFile = "ui_img/spellslots/goal_icon_cage_01.png", SpriteC = 1 },
  { Name = "goal_icon_reach_exit_01", ImageFile = "ui_img/spellslots/goal_icon_reach_exit_01.png", SpriteC = 1 },
  -- A score goal shows the start popup's score star, a colour goal that colour's token.
  { Name = "goal_icon_score_01", ImageFile = "ui_img/goal_score.png", SpriteC = 1 },
  { Name = "goal_icon_match_blue", ImageFile = "tokens/token_blue.png", SpriteC = 1 },
  { Name = "goal_icon_match_green", ImageFile = "tokens/token_green.png", SpriteC = 1 },
  { Name = "goal_icon_match_red", ImageFile = "tokens/token_red.png", SpriteC = 1 },
  { Name = "goal_icon_match_yellow", ImageFile = "tokens/token_yellow.png", SpriteC = 1 },
  { Name = "goal_icon_match_purple", ImageFile = "tokens/token_purple.png", SpriteC = 1 },
  -- A defeat goal shows the critter it counts: the imp's and the imp chief's front pictures.
  { Name = "goal_icon_critter_imp_01", ImageFile = "vanim/imp_front.png", SpriteC = 1 },
  { Name = "goal_icon_boss_imp_01", ImageFile = "vanim/chief_front.png", SpriteC = 1 },
  { Name = "spell_slot_01", ImageFile = "ui_img/spellslots/spell_slot_01.png", SpriteC = 1 },
  { Name = "spell_selected", ImageFile = "ui_img/spellslots/spell_selected.png", SpriteC = 1 },
  { Name = "empty_slot", ImageFile = "ui_img/spellslots/empty_slot.png", SpriteC = 1 },
  { Name = "goal_arrow", ImageFile = "ui_img/spellslots/goal_arrow.png", SpriteC = 1 },
}
