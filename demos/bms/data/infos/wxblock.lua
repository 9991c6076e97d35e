-- The board's blocks: what each is called in the level files, how big it is,
-- its colour, how it is drawn (Vis: "sprite" unless named) and the effects its
-- states play (records of infos/wxblockeffect.lua). The five tokens are the
-- playable colours the board fills itself with ("token_" and the colour).
WXBlock = {
  { Name = "token_blue", Color = "blue", Idle = "tokens/token_blue.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "token_green", Color = "green", Idle = "tokens/token_green.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "token_red", Color = "red", Idle = "tokens/token_red.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "token_yellow", Color = "yellow", Idle = "tokens/token_yellow.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "token_purple", Color = "purple", Idle = "tokens/token_purple.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  -- The special tokens the stencils make from long and crossing runs; they
  -- match as tokens of their colour and go off when cleared.
  { Name = "clear_hor_line_blue", BaseType = "clear_hor_line", Color = "blue", Idle = "tokens/clear_hor_line_blue.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_vert_line_blue", BaseType = "clear_vert_line", Color = "blue", Idle = "tokens/clear_vert_line_blue.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "color_bomb_blue", BaseType = "color_bomb", Color = "blue", Idle = "tokens/color_bomb_blue.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_hor_line_green", BaseType = "clear_hor_line", Color = "green", Idle = "tokens/clear_hor_line_green.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_vert_line_green", BaseType = "clear_vert_line", Color = "green", Idle = "tokens/clear_vert_line_green.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "color_bomb_green", BaseType = "color_bomb", Color = "green", Idle = "tokens/color_bomb_green.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_hor_line_red", BaseType = "clear_hor_line", Color = "red", Idle = "tokens/clear_hor_line_red.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_vert_line_red", BaseType = "clear_vert_line", Color = "red", Idle = "tokens/clear_vert_line_red.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "color_bomb_red", BaseType = "color_bomb", Color = "red", Idle = "tokens/color_bomb_red.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_hor_line_yellow", BaseType = "clear_hor_line", Color = "yellow", Idle = "tokens/clear_hor_line_yellow.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_vert_line_yellow", BaseType = "clear_vert_line", Color = "yellow", Idle = "tokens/clear_vert_line_yellow.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "color_bomb_yellow", BaseType = "color_bomb", Color = "yellow", Idle = "tokens/color_bomb_yellow.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_hor_line_purple", BaseType = "clear_hor_line", Color = "purple", Idle = "tokens/clear_hor_line_purple.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "clear_vert_line_purple", BaseType = "clear_vert_line", Color = "purple", Idle = "tokens/clear_vert_line_purple.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "color_bomb_purple", BaseType = "color_bomb", Color = "purple", Idle = "tokens/color_bomb_purple.png",
    SquashedFx = "token_land", DestroyedFx = "token_burst" },
  { Name = "wild", BaseType = "wildcard", Color = "any", Idle = "tokens/wild.png", SquashedFx = "token_land", DestroyedFx = "token_burst" },
  -- A boulder two cells on a side: it falls like a token but cannot be picked up
  -- (a static block would never fall on the game's board).
  { Name = "boulder", Width = 2, Height = 2, Idle = "tokens/stone_big.png",
    CanSelect = 0, SquashedFx = "token_land" },
  -- One of each other way of drawing a block.
  { Name = "lantern_keeper", Vis = "biped", Idle = "keeper", Color = "any" },
  { Name = "pulse_token", Vis = "vanim", Idle = "token_pulse", Color = "purple" },
  { Name = "charge_meter", Vis = "progress", Idle = "meter", CanSelect = 0 },
  -- Shows nothing until the board plays videos.
  { Name = "fan_block", Vis = "video", Idle = "fan_spin", CanSelect = 0 },
  -- Obstacles and containers. The bottleneck opens after enough sparks of its
  -- colour; a cage opens for the hero holding its key ("req_key_id", the key's
  -- "key_id"; without one any hero opens it) and throws the effects named by
  -- "p2d_opening" with a number each; rocks break at their third hit and a big
  -- rock leaves four "sm_rock" behind.
  { Name = "bottleneck", BaseType = "bottleneck", Color = "red", Idle = "tokens/bottleneck.png", CanSelect = 0,
    DestroyedFx = "token_burst" },
  { Name = "block_cage", BaseType = "block_cage", Width = 2, Height = 2, IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    CanWalk = 1, Idle = "tokens/cage_closed.png", NumericParams = "req_key_id[1] p2d_opening[12, 6]",
    StringParams = "closed[tokens/cage_closed.png], opening[cage_opening], opened[tokens/cage_opened.png], p2d_opening[cage_open]" },
  { Name = "block_cage_key", BaseType = "block_cage_key", CanSelect = 0, CanDestroy = 0, CanWalk = 1,
    Idle = "tokens/cage_key.png", NumericParams = "key_id[1]" },
  { Name = "treasure", BaseType = "treasure", CanSelect = 0, CanDestroy = 0, CanWalk = 1, Idle = "tokens/treasure.png" },
  { Name = "rock", BaseType = "rock", CanSelect = 0, Idle = "token_rock", SquashedFx = "token_land" },
  { Name = "sm_rock", BaseType = "rock", CanSelect = 0, Idle = "token_rock", SquashedFx = "token_land" },
  { Name = "bigrock", BaseType = "bigrock", Width = 2, Height = 2, CanSelect = 0, Idle = "token_bigrock",
    SquashedFx = "token_land" },
  { Name = "qsand", BaseType = "qsand", CanSelect = 0, Idle = "token_rock" },
  -- A spider's egg: colourless, so it never matches and only stands in the way.
  -- Laid by the spider boss: hatches a spider after kills nearby.
  { Name = "spider_egg", BaseType = "spawn[spider_egg]", Color = "none", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "spider_egg_idle" },
  -- The blocks the hero acts on. The portals are 2 x 2 whatever is written
  -- and show their state's animation; the trigger and the lanterns are red,
  -- the colour a trigger lights; "spawn" names its record of infos/spawner.lua
  -- in brackets and starts on that record's IdleImg.
  { Name = "start", BaseType = "start", Width = 2, Height = 2, IsStatic = 1, CanWalk = 1, CanSelect = 0,
    CanDestroy = 0, Idle = "portal_opened" },
  { Name = "exit", BaseType = "exit", Width = 2, Height = 2, IsStatic = 1, CanWalk = 1, CanSelect = 0,
    CanDestroy = 0, Idle = "portal_closed" },
  { Name = "trigger", BaseType = "trigger", Color = "red", IsStatic = 1, CanWalk = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "trigger_up", Critical = "trigger_down" },
  { Name = "light0", BaseType = "light0", Color = "red", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "lantern_off", Critical = "lantern_on" },
  { Name = "light1", BaseType = "light1", Color = "red", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "lantern_off", Critical = "lantern_on" },
  { Name = "light2", BaseType = "light2", Color = "red", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "lantern_off", Critical = "lantern_on" },
  { Name = "light3", BaseType = "light3", Color = "red", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "lantern_off", Critical = "lantern_on" },
  { Name = "light4", BaseType = "light4", Color = "red", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "lantern_on", Critical = "lantern_on" },
  { Name = "cannon", BaseType = "cannon", IsStatic = 1, CanWalk = 1, CanSelect = 0, Idle = "cannon_x" },
  { Name = "spawn_imp_nest", BaseType = "spawn[imp_nest]", Color = "none", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "nest_idle" },
  { Name = "spawn_imp_egg", BaseType = "spawn[imp_egg]", Color = "none", IsStatic = 1, CanSelect = 0, CanDestroy = 0,
    Idle = "egg_idle" },
}
