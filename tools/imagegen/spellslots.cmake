# The in-level spell slots' charging fills and frames, the goal icons and arrow. Drawn by imagegen/spellslots.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/spellslots/spell_ember_charging.png ui_img/spellslots/spell_ember_row_charging.png
  ui_img/spellslots/spell_tide_charging.png ui_img/spellslots/spell_moss_charging.png
  ui_img/spellslots/spell_sun_charging.png ui_img/spellslots/spell_dusk_charging.png
  ui_img/spellslots/goal_icon_tiles_01.png ui_img/spellslots/goal_icon_treasure_01.png ui_img/spellslots/goal_icon_key_01.png
  ui_img/spellslots/goal_icon_cage_01.png ui_img/spellslots/goal_icon_reach_exit_01.png
  ui_img/spellslots/spell_slot_01.png ui_img/spellslots/spell_selected.png ui_img/spellslots/empty_slot.png
  ui_img/spellslots/goal_arrow.png
)
