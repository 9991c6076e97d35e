-- The sprites of the video scenes: the opening scene's hero and the mouth
-- that speaks through mouth_vo1 and mouth_vo2 while a voice line plays.
Sprites = {
  { Name = "hero_idle", ImageFile = "images/hero_idle.png", SpriteC = 1 },
  { Name = "mouth", ImageFile = "images/mouth.png", SpriteC = 1 },
  { Name = "mouth_vo1", ImageFile = "images/mouth_vo1.png", SpriteC = 1 },
  { Name = "mouth_vo2", ImageFile = "images/mouth_vo2.png", SpriteC = 1 },
}
