IAP =
{
	{ ID = 1, ProductID = "com.example.lives5", Category = "Lives", Logic = "AddLives", LogicParameter = 5,
	  LocalizedTitle = "Five lives", LocalizedDesc = "Back in the game", Icon = "icon_lives",
	  LocalizedPriceValue = 0.99, LocalizedPrice = "1,00 EUR", HasReward = true, IsValidDailyGameReward = true,
	  IsValidFriendInviteReward = true, IsValidChallengeReward = true, IsValidIAP = true, ListInAllCategory = false,
	  IsValidSinglePurchase = true, DisplayPriority = 3, ShowTopPerformer = true },
	{ ID = 2, Category = "lives", Logic = "Bundle3", LocalizedPriceValue = 4.5 },
	{ ID = 3 },
	{ ProductID = "no.id" },
	{ ID = -1, ProductID = "minus.one" },
	{ ID = 4, ProductID = "first.four", Category = "Spells", Logic = "SpellCharge" },
	{ ID = 4, ProductID = "second.four" },
}
