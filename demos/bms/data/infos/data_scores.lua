-- Points per event and the multipliers of longer matches and chains.
Score =
{
	{ Event = "BlockDestroyed", Score = 10 },
	{ Event = "Match4Multiplier", Score = 1.5 },
	{ Event = "Match5Multiplier", Score = 2.0 },
	{ Event = "Match6Multiplier", Score = 2.5 },
	{ Event = "Match7Multiplier", Score = 3.0 },
	{ Event = "Match8Multiplier", Score = 3.5 },
	{ Event = "Match9Multiplier", Score = 4.0 },
	{ Event = "ChainMultiplier", Score = 1.25 },
	{ Event = "SpecialTokenMultiplier", Score = 2.0 },
	{ Event = "TurnsLeft", Score = 250 },
	{ Event = "TileDestroyed", Score = 50 },
	{ Event = "IceDestroyed", Score = 40 },
	{ Event = "WebDestroyed", Score = 40 },
	{ Event = "OozeDestroyed", Score = 60 },
	{ Event = "BossDefeat", Score = 5000 },
	{ Event = "CritterDestroyed", Score = 100 },
}
