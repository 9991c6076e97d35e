# The text box caret and its fallback picture. Drawn by imagegen/textbox.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/cursor.png
  framework/blue.png
)
