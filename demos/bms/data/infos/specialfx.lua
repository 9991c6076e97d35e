-- The named one-shot effects code plays by name: a sprite animation, a sound,
-- a video or a particle burst, each with a drawing layer ("BG" and "BACK"
-- behind the scene, "UI" over the interface, the "CUSTOM" layers drawn by
-- their own owners, anything else the main layer). Sound names come from the
-- sound bank; a "BONE[...]" target plays the effect on each named part of an
-- animated object.
SpecialFX = {
  -- The twinkle animation of effects/sprites.lua, played once, twice its size.
  { Name = "twinkle_pop", Type = "SPRITE", File = "effects/twinkle.png", SpriteScale = 2, SpriteAdditive = true,
    Sound = "pop" },
  { Name = "coin_chime", Type = "SOUND", Sound = "click" },
  { Name = "fan_spin", Type = "VIDEO", File = "fan_spin", Layer = "UI" },
  { Name = "spark_burst", Type = "P2D", File = "effects/firework.p2d", P2DCount = 2, Sound = "match" },
  -- On the glowbug's body and glow, at the same size whatever the caller asks.
  { Name = "bug_sparkle", Type = "P2D", File = "effects/sparkle_ring.p2d", P2DCount = 3,
    Target = "BONE[body, _glow]", IgnoreScale = true, Layer = "BACK" },
  { Name = "dust_behind", Type = "P2D", File = "effects/dust_fall.p2d", Layer = "BG" },
  { Name = "rain_over", Type = "P2D", File = "effects/rain_splash.p2d", Layer = "CUSTOM_ABOVE" },
  { Name = "leaves_under", Type = "P2D", File = "effects/breeze_leaves.p2d", Layer = "CUSTOM_BELOW" },
  { Name = "motes_custom", Type = "P2D", File = "effects/homing_motes.p2d", Layer = "CUSTOM" },
}
