GameEffect =
{
	{ Name = "slow" },
	{ Name = "freeze", Logic = "FreezeWalkers", Strength = 2, Duration = 4.5, Param = "turns[2]", Sprite = "ice.png" },
	{ Logic = "nameless" },
}
