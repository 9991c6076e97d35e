-- Sprites the loading screen shows while the caches fill; the start-up reads
-- this list before anything else. The animated sheet stands in for a spinner.
Sprites = {
  { Name = "loading_spinner", ImageFile = "ui_img/walk_sheet.png", SpriteC = 8, GridU = 4, GridV = 2, FrameTime = 8 },
}
