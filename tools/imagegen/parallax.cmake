# The parallax backdrop's layer pictures. Drawn by imagegen/parallax.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/pl_sky.png
  images/pl_hills.png
  images/pl_grass.png
  images/pl_leaf_autumn.png
)
