# The bitmap font's sheets. Drawn by imagegen/fonts.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  fonts/digits.png
  fonts/digits_alt.png
)
