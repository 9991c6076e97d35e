# The drops, their splash frames, the snow flake and the soft-body pictures. Drawn by imagegen/drops.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  effects/drop.png
  effects/drop_splash.png
  effects/flake.png
  effects/sb_cloth.png
  effects/sb_paper.png
  effects/sb_rigid.png
)
