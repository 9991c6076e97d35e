# The scroll list's frame, cell, bar tracks and knob, and the arrows of its
# buttons. Drawn by imagegen/lists.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/list_frame.png
  ui_img/list_cell.png
  ui_img/list_track_vert.png
  ui_img/list_track_horz.png
  ui_img/list_knob.png
  ui_img/list_prev.png
  ui_img/list_next.png
)
