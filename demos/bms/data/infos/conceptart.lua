-- The collector's edition's concept art: sketches of the heroes and places.
ConceptArt = {
  { Name = "sketch_hero", Icon = "ce_extras/concept01_icon.png", Preview = "ce_extras/concept01_preview.jpg" },
  { Name = "sketch_critters", Icon = "ce_extras/concept02_icon.png", Preview = "ce_extras/concept02_preview.jpg" },
  { Name = "sketch_mill", Icon = "ce_extras/concept03_icon.png", Preview = "ce_extras/concept03_preview.jpg" },
}
