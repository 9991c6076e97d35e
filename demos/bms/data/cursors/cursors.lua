-- The software pointers: drawn as sprites where the hardware ones cannot
-- show. Offsets are the hot spot in pixels; Clip cuts the picture down to its
-- top-left part.
Cursors = {
  { Name = "arrow", Image = "cursors/arrow.png", OffsetX = 0, OffsetY = 0, ClipX = 24, ClipY = 32 },
  { Name = "busy", Image = "cursors/busy.png", OffsetX = 16, OffsetY = 16 },
}

-- Hardware pointers first; the player may switch to the drawn ones.
Settings = {
  ForceCursors = false,
  PreferCursors = false,
  AllowToggle = true,
}
