# The world map's pictures. Drawn by imagegen/worldmap.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  map/tile_meadow.png
  map/tile_forest.png
  map/tile_ash.png
  map/tile_shore_3_0.png
  map/tile_shore_3_1.png
  map/tile_shore_4_1.png
  map/tile_shore_4_2.png
  map/path_fernhollow.png
  map/path_ashmire.png
  map/path_gate_fernhollow.png
  map/node_open.png
  map/node_closed.png
  map/node_current.png
  map/gate_locked.png
  map/gate_unlocked.png
  map/star_container.png
  map/star_bronze.png
  map/star_silver.png
  map/star_gold.png
  map/map_avatar.png
  map/cloud.png
  map/lives_box.png
  img/node.png
)
