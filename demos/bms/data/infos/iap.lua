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
}
