Gates =
{
	{ ID = 3 },
	{ ID = 1, PathTexture = "gate_path", GateLocked = "gate_locked", GateUnlocked = "gate_open",
	  GateSelected = "gate_selected", PreviousRegion = "Meadow", NextRegion = "Fen",
	  Quest1ID = 101, Quest2ID = 102, Quest3ID = 103 },
	{ PathTexture = "nameless" },
}
