# The spell selection popup's full, empty and locked icons. Drawn by imagegen/spellselect.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/spellselect/spell_ember_full.png ui_img/spellselect/spell_ember_empty.png
  ui_img/spellselect/spell_ember_row_full.png ui_img/spellselect/spell_ember_row_empty.png
  ui_img/spellselect/spell_tide_full.png ui_img/spellselect/spell_tide_empty.png
  ui_img/spellselect/spell_moss_full.png ui_img/spellselect/spell_moss_empty.png
  ui_img/spellselect/spell_sun_full.png ui_img/spellselect/spell_sun_empty.png
  ui_img/spellselect/spell_dusk_full.png ui_img/spellselect/spell_dusk_empty.png
  ui_img/spellselect/powermeter_icon_locked.png
)
