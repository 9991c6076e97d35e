# The level start popup's spell and goal icons. Drawn by imagegen/playconfirm.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/spells/ember_burst_full.png ui_img/spells/ember_row_full.png ui_img/spells/tide_wash_full.png
  ui_img/spells/moss_snare_full.png ui_img/spells/sun_flare_full.png ui_img/spells/dusk_summon_full.png
  ui_img/goal_score.png ui_img/goal_tiles.png ui_img/goal_critters.png ui_img/goal_cages.png
  ui_img/spells/add_spell.png
)
