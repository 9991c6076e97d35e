# The list widget's four item backgrounds (off, over, selected, disabled) and
# the cover flow's five cards. Drawn by imagegen/carousel.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/listitem_off.png
  ui_img/listitem_over.png
  ui_img/listitem_selected.png
  ui_img/listitem_disabled.png
  ui_img/cover_0.png
  ui_img/cover_1.png
  ui_img/cover_2.png
  ui_img/cover_3.png
  ui_img/cover_4.png
)
