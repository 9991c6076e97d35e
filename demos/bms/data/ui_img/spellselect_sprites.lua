-- The spell selection popup's icons: "<icon>_full" for the chosen spell,
-- "<icon>_empty" for the others and the locked slot.
Sprites = {
  { Name = "spell_ember_full", ImageFile = "ui_img/spellselect/spell_ember_full.png", SpriteC = 1 },
  { Name = "spell_ember_empty", ImageFile = "ui_img/spellselect/spell_ember_empty.png", SpriteC = 1 },
  { Name = "spell_ember_row_full", ImageFile = "ui_img/spellselect/spell_ember_row_full.png", SpriteC = 1 },
  { Name = "spell_ember_row_empty", ImageFile = "ui_img/spellselect/spell_ember_row_empty.png", SpriteC = 1 },
  { Name = "spell_tide_full", ImageFile = "ui_img/spellselect/spell_tide_full.png", SpriteC = 1 },
  { Name = "spell_tide_empty", ImageFile = "ui_img/spellselect/spell_tide_empty.png", SpriteC = 1 },
  { Name = "spell_moss_full", ImageFile = "ui_img/spellselect/spell_moss_full.png", SpriteC = 1 },
  { Name = "spell_moss_empty", ImageFile = "ui_img/spellselect/spell_moss_empty.png", SpriteC = 1 },
  { Name = "spell_sun_full", ImageFile = "ui_img/spellselect/spell_sun_full.png", SpriteC = 1 },
  { Name = "spell_sun_empty", ImageFile = "ui_img/spellselect/spell_sun_empty.png", SpriteC = 1 },
  { Name = "spell_dusk_full", ImageFile = "ui_img/spellselect/spell_dusk_full.png", SpriteC = 1 },
  { Name = "spell_dusk_empty", ImageFile = "ui_img/spellselect/spell_dusk_empty.png", SpriteC = 1 },
  { Name = "powermeter_icon_locked", ImageFile = "ui_img/spellselect/powermeter_icon_locked.png", SpriteC = 1 },
}
