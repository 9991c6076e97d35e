# The main menu's hero on a broom in four outfits. Drawn by imagegen/mainmenu.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/main_vix_broom0.png ui_img/main_vix_broom1.png ui_img/main_vix_broom2.png ui_img/main_vix_broom3.png
  ui_img/main_jorr_broom0.png ui_img/main_jorr_broom1.png ui_img/main_jorr_broom2.png ui_img/main_jorr_broom3.png
)
