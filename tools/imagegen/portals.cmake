# The portals, trigger, lanterns, cannons, nests and eggs, and the lanterns' light. Drawn by imagegen/portals.cpp.
list(APPEND KL3_IMAGEGEN_PICTURES
  portals/portal_closed.png
  portals/portal_opening.png
  portals/portal_opened.png
  portals/portal_closing.png
  portals/trigger_up.png
  portals/trigger_down.png
  portals/lantern_off.png
  portals/lantern_on.png
  portals/cannon_x.png
  portals/cannon_t.png
  portals/cannon_l.png
  portals/cannon_i.png
  portals/cannon_single.png
  portals/nest_idle.png
  portals/nest_launch.png
  portals/nest_busy.png
  portals/egg_idle.png
  portals/egg_crack.png
  effects/light_falloff0.png)
