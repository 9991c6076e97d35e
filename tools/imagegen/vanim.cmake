# The vector-animation textures. Drawn by imagegen/vanim.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  vanim/leaf.png
  vanim/glow.png
  vanim/glowbug.png
)
