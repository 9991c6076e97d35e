-- Per-version overrides of loaded panels: under a version (a leading "!"
-- means "when that version is not active") a widget is shown or hidden and
-- may get other normal and pointer-over images and another text.
UIVersion = {
  { UIPanel = "account", Version = "!ce", Widget = "profile_ok", IsVisible = true,
    ImageOff = "ui_img/button_normal.png", ImageOver = "ui_img/button_over.png" },
  { UIPanel = "account", Version = "ce", Widget = "profile_title", IsVisible = true, Text = "PROFILE_TITLE" },
}
