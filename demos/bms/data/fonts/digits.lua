-- The score font: the digits of fonts/digits.png, drawn by the content
-- generator as seven-segment figures 10 x 14 in cells 12 wide; the red sheet
-- is switched in with '|'.
Offset = 2
PreOffset = 0
Img = "fonts/digits.png"
AltImg = "fonts/digits_alt.png"
Font = {
  { Glyph = "0", x = 0, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "1", x = 12, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "2", x = 24, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "3", x = 36, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "4", x = 48, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "5", x = 60, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "6", x = 72, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "7", x = 84, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "8", x = 96, y = 0, w = 10, h = 14, Offset = 2 },
  { Glyph = "9", x = 108, y = 0, w = 10, h = 14, Offset = 2 },
  { GlyphID = 32, x = 124, y = 0, w = 4, h = 14, Offset = 2 },
}
