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
  { Name = "spell_slot_01", ImageFile = "ui_img/spellslots/spell_slot_01.png", SpriteC = 1 },
  { Name = "spell_selected", ImageFile = "ui_img/spellslots/spell_selected.png", SpriteC = 1 },
  { Name = "empty_slot", ImageFile = "ui_img/spellslots/empty_slot.png", SpriteC = 1 },
  { Name = "goal_arrow", ImageFile = "ui_img/spellslots/goal_arrow.png", SpriteC = 1 },
}
