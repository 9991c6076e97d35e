-- The store's offers and the rewards made from them.
IAP =
{
	{
		ID = 1, ProductID = "bms.wildtokens.3", Category = "Tokens", Logic = "WildTokens", LogicParameter = 3,
		LocalizedTitle = "IAP_WILD_TITLE", LocalizedDesc = "IAP_WILD_DESC", Icon = "icon_wild",
		LocalizedPriceValue = 0.99, HasReward = true, IsValidDailyGameReward = true, IsValidIAP = true,
		DisplayPriority = 1,
	},
	{
		ID = 2, ProductID = "bms.bombtokens.3", Category = "Tokens", Logic = "BombTokens", LogicParameter = 3,
		LocalizedTitle = "IAP_BOMB_TITLE", LocalizedDesc = "IAP_BOMB_DESC", Icon = "icon_bomb",
		LocalizedPriceValue = 1.99, HasReward = true, IsValidChallengeReward = true, IsValidIAP = true,
		DisplayPriority = 2, ShowTopPerformer = true,
	},
	{
		ID = 3, ProductID = "bms.rowtokens.3", Category = "Tokens", Logic = "RowTokens", LogicParameter = 3,
		LocalizedTitle = "IAP_ROW_TITLE", LocalizedDesc = "IAP_ROW_DESC", Icon = "icon_row",
		LocalizedPriceValue = 1.49, HasReward = true, IsValidFriendInviteReward = true, IsValidIAP = true,
		DisplayPriority = 3,
	},
	{
		ID = 4, ProductID = "bms.spellcharge.1", Category = "Spells", Logic = "SpellCharge", LogicParameter = 1,
		LocalizedTitle = "IAP_CHARGE_TITLE", LocalizedDesc = "IAP_CHARGE_DESC", Icon = "icon_charge",
		LocalizedPriceValue = 2.99, HasReward = true, IsValidIAP = true, ListInAllCategory = false,
		IsValidSinglePurchase = true, DisplayPriority = 4,
	},
	{
		ID = 5, ProductID = "bms.lives.5", Category = "Lives", Logic = "AddLives", LogicParameter = 5,
		LocalizedTitle = "IAP_LIVES_TITLE", LocalizedDesc = "IAP_LIVES_DESC", Icon = "icon_lives",
		LocalizedPriceValue = 0.99, IsValidIAP = true, DisplayPriority = 5,
	},
	{
		ID = 6, ProductID = "bms.turnsbonus.2", Category = "Powerups", Logic = "TurnsBonus", LogicParameter = 2,
		LocalizedTitle = "IAP_TURNSBONUS_TITLE", LocalizedDesc = "IAP_TURNSBONUS_DESC", Icon = "icon_turnsbonus",
		LocalizedPriceValue = 1.49, IsValidIAP = true, DisplayPriority = 6,
	},
	{
		ID = 7, ProductID = "bms.turns.5", Category = "Turns", Logic = "AddTurns", LogicParameter = 5,
		LocalizedTitle = "IAP_TURNS_TITLE", LocalizedDesc = "IAP_TURNS_DESC", Icon = "icon_turns",
		LocalizedPriceValue = 0.99, IsValidIAP = true, IsValidSinglePurchase = true, DisplayPriority = 7,
	},
	{
		ID = 8, ProductID = "bms.gatekey", Category = "Other", Logic = "GateUnlock", LogicParameter = 1,
		LocalizedTitle = "IAP_GATE_TITLE", LocalizedDesc = "IAP_GATE_DESC", Icon = "icon_gatekey",
		LocalizedPriceValue = 2.99, IsValidIAP = true, ListInAllCategory = false, DisplayPriority = 8,
	},
	{
		ID = 9, ProductID = "bms.maxlives.1", Category = "Lives", Logic = "AddMaxLives", LogicParameter = 1,
		LocalizedTitle = "IAP_MAXLIVES_TITLE", LocalizedDesc = "IAP_MAXLIVES_DESC", Icon = "icon_maxlives",
		LocalizedPriceValue = 4.99, IsValidIAP = true, DisplayPriority = 9,
	},
	{
		ID = 10, ProductID = "bms.bundle.tokens", Category = "Powerups", Logic = "Bundle2",
		Logic1 = "RowTokens", Param1 = 2, Logic2 = "BombTokens", Param2 = 2,
		LocalizedTitle = "IAP_BUNDLE2_TITLE", LocalizedDesc = "IAP_BUNDLE2_DESC", Icon = "icon_tokenbundle",
		LocalizedPriceValue = 2.49, IsValidIAP = true, DisplayPriority = 10,
	},
	{
		ID = 11, ProductID = "bms.bundle.gate", Category = "Other", Logic = "Bundle3",
		Logic1 = "AddTurns", Param1 = 5, Logic2 = "WildTokens", Param2 = 2, Logic3 = "GateUnlock", Param3 = 1,
		LocalizedTitle = "IAP_BUNDLE3_TITLE", LocalizedDesc = "IAP_BUNDLE3_DESC", Icon = "icon_gatebundle",
		LocalizedPriceValue = 3.99, IsValidIAP = true, ListInAllCategory = false, DisplayPriority = 11,
	},
}
