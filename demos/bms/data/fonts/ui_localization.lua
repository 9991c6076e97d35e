-- Per-language fonts and text scales of named widgets. A widget whose name is
-- listed takes the entry of the current language; a language without an entry
-- gives it back the font and scale of its layout.
UILocalization = {
  { Name = "profile_title", Language = "german", Scale = 0.5 },
  { Name = "password_label", Language = "german", Font = "SmallFont" },
}
