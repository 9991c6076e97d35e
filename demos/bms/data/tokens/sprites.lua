-- The board's pictures that blocks name as sprites: the two halves of the
-- charge meter (a progress block shows its name with "_full" and "_empty"),
-- the rocks' three health looks and the water pool's pieces.
Sprites = {
  { Name = "meter_full", ImageFile = "tokens/meter_full.png", SpriteC = 1 },
  { Name = "meter_empty", ImageFile = "tokens/meter_empty.png", SpriteC = 1 },
  { Name = "token_rock", ImageFile = "tokens/rock_1.png", SpriteC = 1 },
  { Name = "token_rock2", ImageFile = "tokens/rock_2.png", SpriteC = 1 },
  { Name = "token_rock3", ImageFile = "tokens/rock_3.png", SpriteC = 1 },
  { Name = "token_bigrock", ImageFile = "tokens/bigrock_1.png", SpriteC = 1 },
  { Name = "token_bigrock2", ImageFile = "tokens/bigrock_2.png", SpriteC = 1 },
  { Name = "token_bigrock3", ImageFile = "tokens/bigrock_3.png", SpriteC = 1 },
  -- The cage's opening plays once: four 128 x 128 frames in a row.
  { Name = "cage_opening", ImageFile = "tokens/cage_opening.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "water_background", ImageFile = "tokens/water_background.png", SpriteC = 1 },
  { Name = "water_bubble", ImageFile = "tokens/water_bubble.png", SpriteC = 1 },
  { Name = "foam", ImageFile = "tokens/foam.png", SpriteC = 1 },
  -- The blocks the hero acts on (portals/): the door and the nests and eggs
  -- animate in four 64 x 64 frames a row, so their animations end and turn over.
  { Name = "portal_closed", ImageFile = "portals/portal_closed.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "portal_opening", ImageFile = "portals/portal_opening.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "portal_opened", ImageFile = "portals/portal_opened.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 4 },
  { Name = "portal_closing", ImageFile = "portals/portal_closing.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "trigger_up", ImageFile = "portals/trigger_up.png", SpriteC = 1 },
  { Name = "trigger_down", ImageFile = "portals/trigger_down.png", SpriteC = 1 },
  { Name = "lantern_off", ImageFile = "portals/lantern_off.png", SpriteC = 1 },
  { Name = "lantern_on", ImageFile = "portals/lantern_on.png", SpriteC = 1 },
  { Name = "cannon_x", ImageFile = "portals/cannon_x.png", SpriteC = 1 },
  { Name = "cannon_t", ImageFile = "portals/cannon_t.png", SpriteC = 1 },
  { Name = "cannon_l", ImageFile = "portals/cannon_l.png", SpriteC = 1 },
  { Name = "cannon_i", ImageFile = "portals/cannon_i.png", SpriteC = 1 },
  { Name = "cannon_single", ImageFile = "portals/cannon_single.png", SpriteC = 1 },
  { Name = "nest_idle", ImageFile = "portals/nest_idle.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 4 },
  { Name = "nest_launch", ImageFile = "portals/nest_launch.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 },
  { Name = "nest_busy", ImageFile = "portals/nest_busy.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 4 },
  { Name = "egg_idle", ImageFile = "portals/egg_idle.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 4 },
  { Name = "egg_crack", ImageFile = "portals/egg_crack.png", SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 6 },
  { Name = "spider_egg_idle", ImageFile = "tokens/spider_egg.png" },
}
