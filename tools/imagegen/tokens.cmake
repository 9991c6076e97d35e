# The board's block pictures. Drawn by imagegen/tokens.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  tokens/token_blue.png
  tokens/token_green.png
  tokens/token_red.png
  tokens/token_yellow.png
  tokens/token_purple.png
  tokens/stone_big.png
  tokens/meter_full.png
  tokens/meter_empty.png
)
