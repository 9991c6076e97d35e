# The figures of the board's vector animations in their poses. Drawn by imagegen/figures.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  vanim/hero1_front.png vanim/hero1_down0.png vanim/hero1_up0.png vanim/hero1_down1.png vanim/hero1_up1.png vanim/hero1_side0.png vanim/hero1_side1.png vanim/hero1_side2.png vanim/hero1_side3.png vanim/hero1_cast.png vanim/hero1_hit.png vanim/hero1_cheer.png vanim/hero1_low.png
  vanim/hero2_front.png vanim/hero2_down0.png vanim/hero2_up0.png vanim/hero2_down1.png vanim/hero2_up1.png vanim/hero2_side0.png vanim/hero2_side1.png vanim/hero2_side2.png vanim/hero2_side3.png vanim/hero2_cast.png vanim/hero2_hit.png vanim/hero2_cheer.png vanim/hero2_low.png
  vanim/imp_front.png vanim/imp_down0.png vanim/imp_up0.png vanim/imp_down1.png vanim/imp_up1.png vanim/imp_side0.png vanim/imp_side1.png vanim/imp_side2.png vanim/imp_side3.png vanim/imp_cast.png vanim/imp_hit.png vanim/imp_cheer.png vanim/imp_low.png
  vanim/chief_front.png vanim/chief_down0.png vanim/chief_up0.png vanim/chief_down1.png vanim/chief_up1.png vanim/chief_side0.png vanim/chief_side1.png vanim/chief_side2.png vanim/chief_side3.png vanim/chief_cast.png vanim/chief_hit.png vanim/chief_cheer.png vanim/chief_low.png
  vanim/clear.png
)
