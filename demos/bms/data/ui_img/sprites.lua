-- The game's sample sprites: an animated sheet, a clipped, a mirrored, a kept
-- and a localised picture. Pictures are drawn by the content generator.
Sprites = {
  -- Eight 16 x 16 frames, four across and two down, at 8 frames a second.
  { Name = "walk", ImageFile = "ui_img/walk_sheet.png", SpriteC = 8, GridU = 4, GridV = 2, FrameTime = 8 },
  -- The magenta margin of 16 texels on the right and bottom is cut away.
  { Name = "gem", ImageFile = "ui_img/gem_clipped.png", SpriteC = 1, ClipX = 16, ClipY = 16 },
  { Name = "arrow_mirrored", ImageFile = "ui_img/arrow.png", SpriteC = 1, FlipU = true },
  -- Loaded at once and never released by the sprite set.
  { Name = "badge", ImageFile = "ui_img/badge.png", SpriteC = 1, Force = true },
  -- english/banner.png or german/banner.png, by the UI language.
  { Name = "banner", ImageFile = "ui_img/banner.png", SpriteC = 1, Localized = true },
  -- Shown inside texts as "!:sprite(coin)!".
  { Name = "coin", ImageFile = "ui_img/coin_icon.png", SpriteC = 1 },
  -- The faces of the final level's spoken notices.
  { Name = "portrait_jorr", ImageFile = "ui_img/portrait_jorr.png", SpriteC = 1 },
  { Name = "portrait_vix", ImageFile = "ui_img/portrait_vix.png", SpriteC = 1 },
  { Name = "portrait_morvane", ImageFile = "ui_img/portrait_morvane.png", SpriteC = 1 },
}
