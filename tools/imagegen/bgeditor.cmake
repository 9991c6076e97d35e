# The background editor's decals and its TGA tile. Drawn by imagegen/bgeditor.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  decals/fern.png
  decals/pebbles.png
  decals/moss.png
  decals/glow.png
  decals/moth.png
  decals/mist.png
  backgrounds/slate.tga
)
