-- The more-games screenshots, by the names the catalogue gives them: its
-- base name followed by the number from 01.
Sprites = {
  { Name = "shot01", ImageFile = "ui_img/moregames_shot01.png", SpriteC = 1 },
  { Name = "shot02", ImageFile = "ui_img/moregames_shot02.png", SpriteC = 1 },
  { Name = "shot03", ImageFile = "ui_img/moregames_shot03.png", SpriteC = 1 },
  { Name = "shot04", ImageFile = "ui_img/moregames_shot04.png", SpriteC = 1 },
  { Name = "shot05", ImageFile = "ui_img/moregames_shot05.png", SpriteC = 1 },
  { Name = "shot06", ImageFile = "ui_img/moregames_shot06.png", SpriteC = 1 },
  { Name = "shot07", ImageFile = "ui_img/moregames_shot07.png", SpriteC = 1 },
  { Name = "shot08", ImageFile = "ui_img/moregames_shot08.png", SpriteC = 1 },
  { Name = "shot09", ImageFile = "ui_img/moregames_shot09.png", SpriteC = 1 },
  { Name = "shot10", ImageFile = "ui_img/moregames_shot10.png", SpriteC = 1 },
  { Name = "shot11", ImageFile = "ui_img/moregames_shot11.png", SpriteC = 1 },
  { Name = "shot12", ImageFile = "ui_img/moregames_shot12.png", SpriteC = 1 },
}
