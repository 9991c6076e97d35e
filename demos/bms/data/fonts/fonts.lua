-- Fonts of Brindlemoor Saga, by language. The faces are DejaVu fonts that the
-- build copies into fonts/ under the lower-case names used here.
--
-- The named fields of a language entry say how the language is typeset:
-- CharSet and LineSpace (for font creation), HeightCalculationMethod,
-- BaseLanguage, and MapTo (whose font rows to use; a name containing
-- "eastasia" marks an east-asian language). The array part lists the fonts.
FONTS = {
  english = {
    CharSet = 0,
    LineSpace = 0,
    HeightCalculationMethod = 0,
    { Name = "Default", Face = "DejaVu Sans", File = "fonts/dejavusans.ttf", Height = 20 },
    { Name = "Button", Face = "DejaVu Sans", File = "fonts/dejavusans-bold.ttf", Height = 24, Weight = 700,
      HasDropShadow = true },
    { Name = "Title", Face = "DejaVu Serif", File = "fonts/dejavuserif-bold.ttf", Height = 44, Weight = 700,
      Border = true, BorderColor = { 0.2, 0.12, 0.05, 1 }, BorderThickness = 2.0, Color = { 1, 0.9, 0.6, 1 } },
    { Name = "Header", MapTo = "Title" },
    { Name = "Console", Face = "DejaVu Sans Mono", File = "fonts/dejavusansmono.ttf", Height = 14 },
    -- The debug texts' font; the small floating texts ask for it as "smallfont".
    { Name = "SmallFont", Face = "DejaVu Sans", File = "fonts/dejavusans.ttf", Height = 12 },
    -- The floating texts over the game, and "bigfont" for texts whose own font is missing.
    { Name = "gamefont", Face = "DejaVu Sans", File = "fonts/dejavusans-bold.ttf", Height = 22, Weight = 700 },
    { Name = "MediumFont", Face = "DejaVu Sans", File = "fonts/dejavusans.ttf", Height = 28 },
    { Name = "BigFont2", Face = "DejaVu Serif", File = "fonts/dejavuserif-bold.ttf", Height = 40, Weight = 700,
      Border = true, BorderColor = { 0.2, 0.12, 0.05, 1 }, BorderThickness = 2.0 },
    { Name = "bigfont", Face = "DejaVu Sans", File = "fonts/dejavusans-bold.ttf", Height = 36, Weight = 700 },
    -- Score digits from a drawn sheet (fonts/digits.lua).
    { Name = "Score", Bitmap = "fonts/digits.lua" },
  },
  -- German shares the English faces; DejaVu covers its letters.
  german = {
    MapTo = "english",
    CharSet = 0,
  },
  french = { MapTo = "english", CharSet = 0 },
  italian = { MapTo = "english", CharSet = 0 },
  spanish = { MapTo = "english", CharSet = 0 },
  brazilian_portuguese = { MapTo = "english", CharSet = 0 },
}
