-- The gates between map regions, with the quest levels that once opened them.
Gates =
{
	{
		ID = 1, PathTexture = "path_gate_fernhollow", GateLocked = "gate_locked",
		GateUnlocked = "gate_unlocked", GateSelected = "gate_selected",
		PreviousRegion = "fernhollow", NextRegion = "ashmire",
		Quest1ID = 101, Quest2ID = 102, Quest3ID = 103,
	},
	{
		ID = 2, PathTexture = "path_gate_fernhollow", GateLocked = "gate_locked",
		GateUnlocked = "gate_unlocked", GateSelected = "gate_selected",
		PreviousRegion = "ashmire", NextRegion = "thornwood",
	},
	{
		ID = 3, PathTexture = "path_gate_fernhollow", GateLocked = "gate_locked",
		GateUnlocked = "gate_unlocked", GateSelected = "gate_selected",
		PreviousRegion = "thornwood", NextRegion = "morvane",
	},
}
