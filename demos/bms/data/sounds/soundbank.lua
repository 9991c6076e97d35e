-- The game's sound bank: each entry names one file of an effect; entries of
-- one name are its variants.
SoundBank = {
	-- At random.
	{ Name = "click", Filename = "sounds/click.wav", ForceCache = 1 },
	{ Name = "click", Filename = "sounds/pop1.wav", SoundBias = 0.8 },
	-- In turn.
	{ Name = "pop", Filename = "sounds/pop1.wav", Cyclic = true },
	{ Name = "pop", Filename = "sounds/pop2.wav" },
	{ Name = "pop", Filename = "sounds/pop3.wav" },
	-- By level: more plays in one frame pick a stronger variant.
	{ Name = "match", Filename = "sounds/match.wav", Level = 1, PitchRandMin = 0.95, PitchRandMax = 1.05 },
	{ Name = "match", Filename = "sounds/chime.ogg", Level = 3 },
	{ Name = "match", Filename = "sounds/burst.ogg", Level = 5, PitchRand = 1.1 },
	-- Only in the collector's edition.
	{ Name = "treasure", Filename = "sounds/gold.wav", Version = "ce;premium" },
	-- From the language's own folder.
	{ Name = "hello", Filename = "sounds/hello.wav", Localized = true },
}
