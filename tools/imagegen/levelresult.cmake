# The level result popups' hero pictures, the out-of-turns dialog's sobbing heads and the popups' empty star place. Drawn by imagegen/levelresult.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/result/jorr.png ui_img/result/jorr_sad.png ui_img/result/jorr_1star.png ui_img/result/jorr_2star.png ui_img/result/jorr_3star.png
  ui_img/result/vix.png ui_img/result/vix_sad.png ui_img/result/vix_1star.png ui_img/result/vix_2star.png ui_img/result/vix_3star.png
  ui_img/result/star_place.png
)
