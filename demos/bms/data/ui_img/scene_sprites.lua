-- The sprites of the video scenes: the test scene's hero and the mouth that
-- speaks through mouth_vo1 and mouth_vo2 while a voice line plays, the
-- special effect's fan, and the story scenes' backdrops and props.
Sprites = {
  { Name = "hero_idle", ImageFile = "images/hero_idle.png", SpriteC = 1 },
  { Name = "mouth", ImageFile = "images/mouth.png", SpriteC = 1 },
  { Name = "mouth_vo1", ImageFile = "images/mouth_vo1.png", SpriteC = 1 },
  { Name = "mouth_vo2", ImageFile = "images/mouth_vo2.png", SpriteC = 1 },
  { Name = "fx_fan", ImageFile = "img/fan.png", SpriteC = 1 },
  { Name = "story_village", ImageFile = "images/story_village.png", SpriteC = 1 },
  { Name = "story_road", ImageFile = "images/story_road.png", SpriteC = 1 },
  { Name = "story_gate", ImageFile = "images/story_gate.png", SpriteC = 1 },
  { Name = "story_brook", ImageFile = "images/story_brook.png", SpriteC = 1 },
  { Name = "story_hall", ImageFile = "images/story_hall.png", SpriteC = 1 },
  { Name = "story_storm", ImageFile = "images/story_storm.png", SpriteC = 1 },
  { Name = "story_shade", ImageFile = "images/story_shade.png", SpriteC = 1 },
  { Name = "story_glow", ImageFile = "images/story_glow.png", SpriteC = 1 },
}
