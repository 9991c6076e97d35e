SoundBank =
{
	{ Name = "token_clear_1", Filename = "sounds/clear_a.wav" },
	{ Name = "TOKEN_CLEAR_1", Filename = "sounds/clear_b.wav" },
	{ Name = "rain", Filename = "sounds/rain.wav" },
	{ Name = "fx_wild", Filename = "sounds/wild.wav" },
	{ Name = "portal_open", Filename = "sounds/portal.wav" },
	{ Filename = "sounds/nameless.wav" },
	{ Name = "../secret", Filename = "sounds/clear_a.wav" },
}
