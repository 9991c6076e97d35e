# The enemies' pictures. Drawn by imagegen/enemies.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  enemies/spiderweb.png
)
