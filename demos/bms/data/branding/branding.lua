-- The edition's settings and the splash pages shown while the game loads.
-- Each page fades from its picture to the next one's through the shader
-- package, holds, and gives way to the next; the last fades back to the first.
Branding = {
  Pages = { "branding/page1.png", "branding/page2.png", "branding/page3.png" },
  CanSkip = true,
  EnableURLs = false,
  EnableCE = false,
  EnableCECredits = false,
  Title = "GAME_TITLE",
  CEImage = "",
  ClipX = 682,
  ClipY = 256,
  Shader = "branding_fade",
  HoldTime = 0.8,
  FadeTime = 0.6,
  LanguageScreen = "language",
}
