# The floor tile sheets, the floor glow frames and the tile effects. Drawn by imagegen/tiles.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  tiles/tile_default_player.png
  tiles/tile_default_layer_1.png
  tiles/tile_default_layer_2.png
  tiles/tile_default_layer_3.png
  tiles/tile_default_layer_4.png
  tiles/tileset_ice.png
  tiles/tileset_ooze.png
  tiles/effect_tile01.png
  tiles/effect_tile02.png
  tiles/effect_tile03.png
  tiles/effect_tile04.png
  tiles/effect_tile05.png
  tiles/effect_tile06.png
  tiles/effect_tile07.png
  tiles/effect_tile08.png
  tiles/fx_bubbling.png
  tiles/fx_turning.png
  tiles/fx_shadow.png
)
