# The more-games panels' frame, tiles, arrows, close button and the sample
# series' twelve screenshots. Drawn by imagegen/gamelinks.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/moregames_frame.png
  ui_img/moregames_tile.png
  ui_img/moregames_tile_over.png
  ui_img/moregames_left.png
  ui_img/moregames_right.png
  ui_img/moregames_close.png
  ui_img/moregames_shot01.png
  ui_img/moregames_shot02.png
  ui_img/moregames_shot03.png
  ui_img/moregames_shot04.png
  ui_img/moregames_shot05.png
  ui_img/moregames_shot06.png
  ui_img/moregames_shot07.png
  ui_img/moregames_shot08.png
  ui_img/moregames_shot09.png
  ui_img/moregames_shot10.png
  ui_img/moregames_shot11.png
  ui_img/moregames_shot12.png
)
