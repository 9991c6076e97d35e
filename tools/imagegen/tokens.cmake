# The board's block pictures. Drawn by imagegen/tokens.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  tokens/token_blue.png
  tokens/token_green.png
  tokens/token_red.png
  tokens/token_yellow.png
  tokens/token_purple.png
  tokens/clear_hor_line_blue.png
  tokens/clear_vert_line_blue.png
  tokens/color_bomb_blue.png
  tokens/clear_hor_line_green.png
  tokens/clear_vert_line_green.png
  tokens/color_bomb_green.png
  tokens/clear_hor_line_red.png
  tokens/clear_vert_line_red.png
  tokens/color_bomb_red.png
  tokens/clear_hor_line_yellow.png
  tokens/clear_vert_line_yellow.png
  tokens/color_bomb_yellow.png
  tokens/clear_hor_line_purple.png
  tokens/clear_vert_line_purple.png
  tokens/color_bomb_purple.png
  tokens/wild.png
  tokens/stone_big.png
  tokens/meter_full.png
  tokens/meter_empty.png
)
