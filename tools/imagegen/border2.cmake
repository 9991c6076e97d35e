# The seventeen pieces of the board frame "wall2". Drawn by imagegen/border2.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  borders/wall2_l.png
  borders/wall2_r.png
  borders/wall2_t.png
  borders/wall2_b.png
  borders/wall2_corner_tl.png
  borders/wall2_corner_tr.png
  borders/wall2_corner_bl.png
  borders/wall2_corner_br.png
  borders/wall2_u_l.png
  borders/wall2_u_r.png
  borders/wall2_u_t.png
  borders/wall2_u_b.png
  borders/wall2_edge_tl.png
  borders/wall2_edge_tr.png
  borders/wall2_edge_bl.png
  borders/wall2_edge_br.png
  borders/wall2_closed.png
)
