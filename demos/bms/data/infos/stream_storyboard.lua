-- Storyboards of streamed clips: each entry is one step, chained by Next.
StreamStoryboard = {
  { Name = "stripes_intro", Next = "stripes_outro", Video = "test_stripes", Title = "Stripes",
    Text = "Each frame carries its number in a stripe.", Caption = "100% streamed", FadeIn = true,
    FadeTime = 0.5, NavDelay = 1 },
  { Name = "stripes_outro", Video = "test_stripes", FitToScreen = true, FadeOut = true, FadeTime = 0.5,
    Subtitle = "The end." },
}
