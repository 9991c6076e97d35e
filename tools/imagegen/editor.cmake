# The developer editors' panels, buttons, check boxes and colour picker. Drawn by imagegen/editor.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  framework/panel_bg.png
  framework/entry.png
  framework/button_off.png
  framework/button_over.png
  framework/button_click.png
  framework/checked.png
  framework/unchecked.png
  framework/light.png
  framework/color_wheel.png
  framework/color_current.png
  framework/color_mask.png
  framework/alpha_mask.png
  framework/color_marker.png
)
