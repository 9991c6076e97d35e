# The spells' pictures: cyclone, block ring and the spell burst. Drawn by imagegen/spells.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  effects/cyclone.png
  effects/circle.png
  effects/firefx.png
)
