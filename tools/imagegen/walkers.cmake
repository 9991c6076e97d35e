# The walkers' path trail pieces and life bar. Drawn by imagegen/walkers.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  walkers/path_horizontal.png
  walkers/path_vertical.png
  walkers/arrow_left.png
  walkers/arrow_right.png
  walkers/arrow_up.png
  walkers/arrow_down.png
  walkers/path_top_left.png
  walkers/path_top_right.png
  walkers/path_bottom_left.png
  walkers/path_bottom_right.png
  walkers/lifebar_empty.png
  walkers/lifebar_full.png
)
