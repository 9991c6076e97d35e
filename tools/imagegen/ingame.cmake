# The in-level off-screen markers. Drawn by imagegen/ingame.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/btn_exit_marker_arrow.png
  ui_img/btn_player_marker_arrow.png
)
