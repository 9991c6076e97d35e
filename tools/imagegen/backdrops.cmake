# The background scenes' tiles and decals. Drawn by imagegen/backdrops.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/bg_tile_grass.png
  images/bg_tile_earth.png
  images/bg_tile_water.png
  images/bg_cloud.png
  images/bg_star.png
  images/bg_leaf.png
  images/bg_ripple.png
)
