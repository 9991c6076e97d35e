# The achievement medals: lit, on, grey, padlocked and second-level forms.
# Drawn by imagegen/achievements.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  ui_img/ach_steps.png
  ui_img/ach_steps_on.png
  ui_img/ach_steps_off.png
  ui_img/ach_steps_locked.png
  ui_img/ach_steps_2.png
  ui_img/ach_steps_2_on.png
  ui_img/ach_critter.png
  ui_img/ach_critter_on.png
  ui_img/ach_critter_off.png
  ui_img/ach_critter_locked.png
  ui_img/ach_critter_2.png
  ui_img/ach_critter_2_on.png
  ui_img/ach_explorer.png
  ui_img/ach_explorer_on.png
  ui_img/ach_explorer_off.png
  ui_img/ach_explorer_locked.png
  ui_img/ach_explorer_2.png
  ui_img/ach_explorer_2_on.png
  ui_img/ach_collector.png
  ui_img/ach_collector_on.png
  ui_img/ach_collector_off.png
  ui_img/ach_collector_locked.png
  ui_img/ach_collector_2.png
  ui_img/ach_collector_2_on.png
)
