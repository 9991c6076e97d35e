# The screens' fade picture. Drawn by imagegen/fades.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/fade_bg.png
)
