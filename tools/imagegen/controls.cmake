# The settings controls' pictures. Drawn by imagegen/controls.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/check_on.png
  ui_img/check_off.png
  ui_img/bar_full.png
  ui_img/bar_empty.png
  ui_img/slider_track.png
  ui_img/slider_knob.png
  ui_img/drop_button.png
  ui_img/drop_list.png
)
