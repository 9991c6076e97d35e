-- The stacking bands of the named top-level panels: a panel brought to the
-- front stays below every shown panel of a higher band.
UILayer = {
  { Panel = "main_menu", Layer = "menu" },
  { Panel = "menu", Layer = "menu" },
  { Panel = "options", Layer = "menu_message" },
  { Panel = "slideshow", Layer = "menu_message" },
  { Panel = "loading", Layer = "system" },
}
