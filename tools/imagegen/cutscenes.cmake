# The test scene's hero and mouth pictures, and the story scenes' backdrops and props. Drawn by imagegen/cutscenes.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  images/hero_idle.png
  images/mouth.png
  images/mouth_vo1.png
  images/mouth_vo2.png
  images/story_village.png
  images/story_road.png
  images/story_gate.png
  images/story_brook.png
  images/story_hall.png
  images/story_storm.png
  images/story_shade.png
  images/story_glow.png
)
