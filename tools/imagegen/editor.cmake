# The colour picker's pictures of the developer editors (their panels' pictures are the code panels'). Drawn by imagegen/editor.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  framework/color_wheel.png
  framework/color_current.png
  framework/color_mask.png
  framework/alpha_mask.png
  framework/color_marker.png
)
