# The how-to-play pages' pictures. Drawn by imagegen/howtoplay.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/how_to_play/how_to_play_img_1.png
  ui_img/how_to_play/how_to_play_img_2.png
  ui_img/how_to_play/how_to_play_img_3.png
  ui_img/how_to_play/how_to_play_img_4.png
  ui_img/how_to_play/how_to_play_img_5.png
)
