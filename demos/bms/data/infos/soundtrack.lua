-- The collector's edition's soundtrack: each Name is a music track of the
-- sound map, listed by its Title.
Soundtrack = {
  { Name = "theme_main", Title = "Lanterns over Brindlemoor", ImageOff = "ce_extras/track_off.png",
    ImageOn = "ce_extras/track_on.png" },
  { Name = "theme_loading", Title = "The Road Unrolls", ImageOff = "ce_extras/track_off.png",
    ImageOn = "ce_extras/track_on.png" },
  { Name = "theme_level_win", Title = "Bells of the Fen", ImageOff = "ce_extras/track_off.png",
    ImageOn = "ce_extras/track_on.png" },
}
