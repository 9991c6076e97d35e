# The opening scene's hero and mouth pictures. Drawn by imagegen/cutscenes.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/hero_idle.png
  images/mouth.png
  images/mouth_vo1.png
  images/mouth_vo2.png
)
