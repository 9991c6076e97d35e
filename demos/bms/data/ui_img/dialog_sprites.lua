-- The language dialog's pictures, by the names the dialog gives them:
-- "flag_" and "language_" followed by the language's name.
Sprites = {
  { Name = "flag_english", ImageFile = "ui_img/flag_english.png", SpriteC = 1 },
  { Name = "flag_german", ImageFile = "ui_img/flag_german.png", SpriteC = 1 },
  { Name = "language_english", ImageFile = "ui_img/language_english.png", SpriteC = 1 },
  { Name = "language_german", ImageFile = "ui_img/language_german.png", SpriteC = 1 },
}
