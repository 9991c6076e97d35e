# The levels' backdrops, one per region. Drawn by imagegen/level_backdrops.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/bg_level_fernhollow.png
  images/bg_level_ashmire.png
  images/bg_level_thornwood.png
  images/bg_level_morvane.png
)
