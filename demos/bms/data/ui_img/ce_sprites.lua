-- The soundtrack player's play and stop buttons, by the names the player gives them.
Sprites = {
  { Name = "btn_music_play_off", ImageFile = "ce_extras/btn_music_play_off.png", SpriteC = 1 },
  { Name = "btn_music_play_on", ImageFile = "ce_extras/btn_music_play_on.png", SpriteC = 1 },
  { Name = "btn_music_stop_off", ImageFile = "ce_extras/btn_music_stop_off.png", SpriteC = 1 },
  { Name = "btn_music_stop_on", ImageFile = "ce_extras/btn_music_stop_on.png", SpriteC = 1 },
}
