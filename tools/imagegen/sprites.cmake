# The sprite set's pictures, the console's band, the light scene's darkness and the banner per language. Drawn by imagegen/sprites.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/walk_sheet.png
  ui_img/gem_clipped.png
  ui_img/arrow.png
  ui_img/badge.png
  ui_img/blue.png
  ui_img/coin_icon.png
  ui_img/black_bg.png
  english/banner.png
  german/banner.png
)
