-- Shader packages: up to three passes, each naming a program in this folder
-- (its file name without the extension) and the defaults of its parameters.
ShaderPackages = {
  DefaultFontFill = {
    [1] = { fragment = "font_fill", fill_color = { 1, 1, 1, 1 } },
  },
  DefaultFontOutline = {
    [1] = { fragment = "font_outline", outline_color = { 0, 0, 0, 1 } },
  },
  -- The splash pages' cross-fade; the loading state sets the three values.
  branding_fade = {
    [1] = { fragment = "branding_fade", explosion_center = { 683, 384 }, explosion_strength = 0.0,
            explosion_radius = 0.0 },
  },
  -- The board's shockwaves; the board sets the three values every frame.
  BMSExplosion = {
    [1] = { fragment = "bms_explosion", explosion_center = { 683, 384 }, explosion_strength = 0.0,
            explosion_radius = 100.0 },
  },
  BMSLineHorizontal = {
    [1] = { fragment = "bms_line_horizontal", explosion_center = { 683, 384 }, explosion_strength = 0.0,
            explosion_radius = 100.0 },
  },
  BMSLineVertical = {
    [1] = { fragment = "bms_line_vertical", explosion_center = { 683, 384 }, explosion_strength = 0.0,
            explosion_radius = 100.0 },
  },
  variable_alpha = {
    [1] = { fragment = "variable_alpha", alpha_mul = 1.0 },
  },
  -- Two passes through the screen copies: the first tints, the second inverts.
  two_pass_test = {
    [1] = { fragment = "tint", tint = { 1, 0, 0, 1 } },
    [2] = { fragment = "invert", tint = { 1, 0, 0, 1 } },
  },
}
