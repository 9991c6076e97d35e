# The seventeen pieces of the board frame "wall1". Drawn by imagegen/border.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  borders/wall1_l.png
  borders/wall1_r.png
  borders/wall1_t.png
  borders/wall1_b.png
  borders/wall1_corner_tl.png
  borders/wall1_corner_tr.png
  borders/wall1_corner_bl.png
  borders/wall1_corner_br.png
  borders/wall1_u_l.png
  borders/wall1_u_r.png
  borders/wall1_u_t.png
  borders/wall1_u_b.png
  borders/wall1_edge_tl.png
  borders/wall1_edge_tr.png
  borders/wall1_edge_bl.png
  borders/wall1_edge_br.png
  borders/wall1_closed.png
)
