-- The sprite sets the loading state loads, one a frame, from the last to the first.
Sprites = {
  "ui_img/sprites.lua",
  "ui_img/map_sprites.lua",
  "effects/sprites.lua",
  "ui_img/scene_sprites.lua",
  "ui_img/achievement_sprites.lua",
  "ui_img/dialog_sprites.lua",
  "tokens/sprites.lua",
  "tiles/sprites.lua",
  "borders/sprites.lua",
  "ui_img/moregames_sprites.lua",
  "decals/sprites.lua",
  "decals/sprites2.lua",
  "ui_img/menu_sprites.lua",
  "ui_img/ce_sprites.lua",
  "walkers/sprites.lua",
  "ui_img/minimap_sprites.lua",
}
