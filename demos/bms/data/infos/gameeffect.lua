-- Timed effects that spells put on the board.
GameEffect =
{
	{ Name = "slow_walkers", Logic = "SlowWalkers", Strength = 0.5, Duration = 3.0, Sprite = "effect_slow" },
}
