-- Storyboards of video scenes: each entry is one step, chained by Next. Text
-- names a set of infos/subtitles.lua shown over the scene's clock.
VideoStoryboard = {
  { Name = "opening", Next = "opening_gate", Video = "intro", Text = "opening_lines", Title = "Brindlemoor" },
  { Name = "opening_gate", Video = "gate_scene", Text = "gate_lines", FadeIn = 0.25, FadeOut = 1, Duration = 5 },
  { Name = "gate_ashmire", Video = "gate2_scene", Text = "gate2_lines", FadeIn = 0.25, FadeOut = 1, Duration = 5 },
  { Name = "gate_thornwood", Video = "gate3_scene", Text = "gate3_lines", FadeIn = 0.25, FadeOut = 1, Duration = 5 },
  { Name = "brook_intro", Video = "brook_scene", Text = "brook_lines", FadeIn = 0.25, FadeOut = 1, Duration = 5 },
  { Name = "finale", Video = "finale_scene", Text = "finale_lines", FadeIn = 0.25, FadeOut = 1, Duration = 8 },
}
