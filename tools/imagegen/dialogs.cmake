# The language dialog's flags and name plaques. Drawn by imagegen/dialogs.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/flag_english.png
  ui_img/flag_german.png
  ui_img/language_english.png
  ui_img/language_german.png
)
