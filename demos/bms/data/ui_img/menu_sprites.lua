-- The main menu's hero on a broom ("main_vix_broom<outfit>", "main_jorr_broom<outfit>")
-- and the level start popup's spell icons ("<spell>_full") and goal icons.
Sprites = {
  { Name = "main_vix_broom0", ImageFile = "ui_img/main_vix_broom0.png", SpriteC = 1 },
  { Name = "main_vix_broom1", ImageFile = "ui_img/main_vix_broom1.png", SpriteC = 1 },
  { Name = "main_vix_broom2", ImageFile = "ui_img/main_vix_broom2.png", SpriteC = 1 },
  { Name = "main_vix_broom3", ImageFile = "ui_img/main_vix_broom3.png", SpriteC = 1 },
  { Name = "main_jorr_broom0", ImageFile = "ui_img/main_jorr_broom0.png", SpriteC = 1 },
  { Name = "main_jorr_broom1", ImageFile = "ui_img/main_jorr_broom1.png", SpriteC = 1 },
  { Name = "main_jorr_broom2", ImageFile = "ui_img/main_jorr_broom2.png", SpriteC = 1 },
  { Name = "main_jorr_broom3", ImageFile = "ui_img/main_jorr_broom3.png", SpriteC = 1 },
  { Name = "ember_burst_full", ImageFile = "ui_img/spells/ember_burst_full.png", SpriteC = 1 },
  { Name = "ember_row_full", ImageFile = "ui_img/spells/ember_row_full.png", SpriteC = 1 },
  { Name = "tide_wash_full", ImageFile = "ui_img/spells/tide_wash_full.png", SpriteC = 1 },
  { Name = "moss_snare_full", ImageFile = "ui_img/spells/moss_snare_full.png", SpriteC = 1 },
  { Name = "sun_flare_full", ImageFile = "ui_img/spells/sun_flare_full.png", SpriteC = 1 },
  { Name = "dusk_summon_full", ImageFile = "ui_img/spells/dusk_summon_full.png", SpriteC = 1 },
  { Name = "goal_score", ImageFile = "ui_img/goal_score.png", SpriteC = 1 },
  { Name = "goal_tiles", ImageFile = "ui_img/goal_tiles.png", SpriteC = 1 },
  { Name = "goal_critters", ImageFile = "ui_img/goal_critters.png", SpriteC = 1 },
}
