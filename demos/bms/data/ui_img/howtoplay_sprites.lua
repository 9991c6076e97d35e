-- The how-to-play pages' pictures, one a page.
Sprites = {
  { Name = "how_to_play_img_1", ImageFile = "ui_img/how_to_play/how_to_play_img_1.png", SpriteC = 1 },
  { Name = "how_to_play_img_2", ImageFile = "ui_img/how_to_play/how_to_play_img_2.png", SpriteC = 1 },
  { Name = "how_to_play_img_3", ImageFile = "ui_img/how_to_play/how_to_play_img_3.png", SpriteC = 1 },
  { Name = "how_to_play_img_4", ImageFile = "ui_img/how_to_play/how_to_play_img_4.png", SpriteC = 1 },
  { Name = "how_to_play_img_5", ImageFile = "ui_img/how_to_play/how_to_play_img_5.png", SpriteC = 1 },
}
