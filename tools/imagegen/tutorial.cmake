# The tutorial's light spot and arrow. Drawn by imagegen/tutorial.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  effects/tutorial_light.png
  ui_img/tutorial_arrow.png
)
