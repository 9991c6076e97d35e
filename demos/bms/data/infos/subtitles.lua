-- Subtitle lines, each in the set its Name gives, shown from Start (inclusive)
-- to End (exclusive) in seconds of the scene's clock; ID picks the display
-- group (0: the storyboard's text). A SoundFile is spoken with its line.
Subtitles = {
  { Name = "opening_lines", Text = "The moor wakes before the heroes do.", Start = 0.2, End = 1.4 },
  { Name = "opening_lines", Text = "Stay close. The gate will not wait for us.", Start = 1.5, End = 2.9,
    SoundFile = "opening_words" },
  { Name = "gate_lines", Text = "Beyond the gate, the first of the wells.", Start = 0, End = 1.8 },
  { Name = "brook_lines", Text = "Where the brook runs, the lanterns still burn.", Start = 0, End = 1.8 },
  { Name = "finale_lines", Text = "Morvane is gone. The moor is ours again.", Start = 0, End = 1.8 },
}
