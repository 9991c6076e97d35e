# The dial needle, the reel faces and the star-shaped badge whose outline
# sparkles follow. Drawn by imagegen/gadgets.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/dial_needle.png
  ui_img/reel_0.png
  ui_img/reel_1.png
  ui_img/reel_2.png
  ui_img/reel_3.png
  ui_img/reel_4.png
  ui_img/star_badge.png
)
