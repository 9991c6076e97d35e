Score =
{
	{ Event = "BlockDestroyed", Score = 12.9 },
	{ Event = "Match4Multiplier" },
	{ Event = "Match5Multiplier", Score = 2.5 },
	{ Event = "blockdestroyed", Score = 99 },
	{ Event = "TurnsLeft", Score = 50 },
	{ Event = "TurnsLeft", Score = 75 },
	{ Event = "CritterDestroyed", Score = -3.7 },
}
