-- The score numbers: the strip effects/score_digits.png, 700 texels wide,
-- drawn by the content generator with the digits 0 to 9, a thousands
-- separator and a minus sign side by side. The texture is padded to 1024
-- texels, so Coords, where each glyph starts (the last one ends the minus
-- sign), are texels over 1024. Size is one digit on the design screen, so a
-- digit keeps its pixel size on any screen.
System = {
  BaseWidth = 1366,
  BaseHeight = 768,
}
Number = {
  Image = "effects/score_digits.png",
  Size = { 0.02, 0.04 },
  Coords = { 0, 64 / 1024, 111 / 1024, 178 / 1024, 236 / 1024, 297 / 1024, 357 / 1024, 412 / 1024, 475 / 1024,
             530 / 1024, 592 / 1024, 618 / 1024, 618 / 1024, 700 / 1024 },
}
