# The invite rewards screen's tier badges. Drawn by imagegen/social.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/invite_tier1.png
  ui_img/invite_tier2.png
  ui_img/invite_tier3.png
  ui_img/invite_tier4.png
)
