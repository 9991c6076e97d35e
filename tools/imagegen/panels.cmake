# The skin of the panels built in code and the sample banner's slides. Drawn
# by imagegen/panels.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  framework/panel_bg.png
  framework/entry.png
  framework/button_off.png
  framework/button_over.png
  framework/button_click.png
  framework/checked.png
  framework/unchecked.png
  framework/light.png
  ui_img/banner_0.png
  ui_img/banner_1.png
  ui_img/banner_2.png
  ui_img/panel_shade.png
)
