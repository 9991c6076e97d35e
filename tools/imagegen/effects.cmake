# The particle and light pictures, the score digits and the special effects' fan. Drawn by imagegen/effects.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  effects/default_part.png
  effects/spark.png
  effects/twinkle.png
  effects/spark_ribbon.png
  effects/light_disc.png
  effects/light_star.png
  effects/score_digits.png
  img/fan.png
)
