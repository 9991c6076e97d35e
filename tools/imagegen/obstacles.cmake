# The obstacle blocks, the water pool's pieces and the final level's notice
# portraits. Drawn by imagegen/obstacles.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  tokens/bottleneck.png
  tokens/cage_closed.png
  tokens/cage_opening.png
  tokens/cage_opened.png
  tokens/cage_key.png
  tokens/treasure.png
  tokens/rock_1.png
  tokens/bigrock_1.png
  tokens/rock_2.png
  tokens/bigrock_2.png
  tokens/rock_3.png
  tokens/bigrock_3.png
  tokens/spider_egg.png
  tokens/water_background.png
  tokens/water_bubble.png
  tokens/foam.png
  ui_img/portrait_jorr.png
  ui_img/portrait_vix.png
  ui_img/portrait_morvane.png
)
