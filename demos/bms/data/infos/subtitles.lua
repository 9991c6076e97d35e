-- Subtitle lines, each in the set its Name gives, shown from Start (inclusive)
-- to End (exclusive) in seconds of the scene's clock; ID picks the display
-- group (0: the storyboard's text). Text is a key of the string tables. A
-- SoundFile is spoken with its line.
Subtitles = {
  { Name = "opening_lines", Text = "STORY_OPENING_1", Start = 0.3, End = 3.9 },
  { Name = "opening_lines", Text = "STORY_OPENING_2", Start = 4.0, End = 7.9, SoundFile = "opening_words" },
  { Name = "opening_lines", Text = "STORY_OPENING_3", Start = 8.0, End = 11.9 },
  { Name = "gate_lines", Text = "STORY_GATE_1", Start = 0, End = 2.4 },
  { Name = "gate_lines", Text = "STORY_GATE_2", Start = 2.5, End = 4.9 },
  { Name = "gate2_lines", Text = "STORY_GATE2_1", Start = 0, End = 2.4 },
  { Name = "gate2_lines", Text = "STORY_GATE2_2", Start = 2.5, End = 4.9 },
  { Name = "gate3_lines", Text = "STORY_GATE3_1", Start = 0, End = 2.4 },
  { Name = "gate3_lines", Text = "STORY_GATE3_2", Start = 2.5, End = 4.9 },
  { Name = "brook_lines", Text = "STORY_BROOK_1", Start = 0, End = 2.4 },
  { Name = "brook_lines", Text = "STORY_BROOK_2", Start = 2.5, End = 4.9 },
  { Name = "finale_lines", Text = "STORY_FINALE_1", Start = 0.2, End = 3.8 },
  { Name = "finale_lines", Text = "STORY_FINALE_2", Start = 4.0, End = 7.9 },
}
