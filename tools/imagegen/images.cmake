# The plain pictures. Drawn by imagegen/images.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/gradient.png
  images/shapes.png
  images/tiles.png
  images/quadrants.png
  images/backdrop.jpg
)
