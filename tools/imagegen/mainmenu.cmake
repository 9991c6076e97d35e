# The title screen: its backdrop with its clouds and twinkles, the game's
# name, the heroes' portraits and each hero on a broom in four outfits. Drawn
# by imagegen/mainmenu.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/main_vix_broom0.png ui_img/main_vix_broom1.png ui_img/main_vix_broom2.png ui_img/main_vix_broom3.png
  ui_img/main_jorr_broom0.png ui_img/main_jorr_broom1.png ui_img/main_jorr_broom2.png ui_img/main_jorr_broom3.png
  ui_img/menu_portrait_vix.png ui_img/menu_portrait_jorr.png ui_img/title_logo.png ui_img/title_backdrop.jpg
  ui_img/title_cloud.png ui_img/title_twinkle.png
)
