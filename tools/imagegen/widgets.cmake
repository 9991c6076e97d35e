# The widgets' state pictures and a skin frame. Drawn by imagegen/widgets.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/button_normal.png
  ui_img/button_over.png
  ui_img/button_click.png
  ui_img/button_disabled.png
  ui_img/skin_frame.png
)
