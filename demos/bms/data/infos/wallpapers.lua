-- The collector's edition's desktop wallpapers, each in both screen shapes.
Wallpapers = {
  { Name = "dusk_meadow", Icon = "ce_extras/wallpaper01_icon.png", Preview = "ce_extras/wallpaper01_preview.jpg",
    Image4x3 = "ce_extras/wallpaper01_4x3.jpg", Image16x9 = "ce_extras/wallpaper01_16x9.jpg" },
  { Name = "fen_lights", Icon = "ce_extras/wallpaper02_icon.png", Preview = "ce_extras/wallpaper02_preview.jpg",
    Image4x3 = "ce_extras/wallpaper02_4x3.jpg", Image16x9 = "ce_extras/wallpaper02_16x9.jpg" },
  { Name = "moor_gate", Icon = "ce_extras/wallpaper03_icon.png", Preview = "ce_extras/wallpaper03_preview.jpg",
    Image4x3 = "ce_extras/wallpaper03_4x3.jpg", Image16x9 = "ce_extras/wallpaper03_16x9.jpg",
    CustomInfo = "season[autumn]" },
}
