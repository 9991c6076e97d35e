-- The test store's product records, used by the tests and developer builds
-- in place of a payment provider: what a store would answer for each
-- product id. One is priced in euros, to show a price in another currency.
Products =
{
	{ ProductID = "bms.wildtokens.3", LocalizedTitle = "Three wild tokens", LocalizedDesc = "Three wild tokens for the board.", LocalizedPrice = "$0.99", CurrencyCode = "USD", LocalizedPriceValue = 0.99 },
	{ ProductID = "bms.bombtokens.3", LocalizedTitle = "Three bomb tokens", LocalizedDesc = "Three bomb tokens for the board.", LocalizedPrice = "1,99 EUR", CurrencyCode = "EUR", LocalizedPriceValue = 1.99 },
	{ ProductID = "bms.rowtokens.3", LocalizedTitle = "Three row tokens", LocalizedDesc = "Three row tokens for the board.", LocalizedPrice = "$1.49", CurrencyCode = "USD", LocalizedPriceValue = 1.49 },
	{ ProductID = "bms.spellcharge.1", LocalizedTitle = "A spell charge", LocalizedDesc = "Recharges one spell.", LocalizedPrice = "$2.99", CurrencyCode = "USD", LocalizedPriceValue = 2.99 },
	{ ProductID = "bms.turnsbonus.2", LocalizedTitle = "Two turn bundles", LocalizedDesc = "Two bundles of extra turns.", LocalizedPrice = "$1.49", CurrencyCode = "USD", LocalizedPriceValue = 1.49 },
	{ ProductID = "bms.turns.5", LocalizedTitle = "Five turns", LocalizedDesc = "Five more turns on this board.", LocalizedPrice = "$0.99", CurrencyCode = "USD", LocalizedPriceValue = 0.99 },
	{ ProductID = "bms.gatekey", LocalizedTitle = "A gate key", LocalizedDesc = "Opens the next gate at once.", LocalizedPrice = "$2.99", CurrencyCode = "USD", LocalizedPriceValue = 2.99 },
	{ ProductID = "bms.bundle.tokens", LocalizedTitle = "Token bundle", LocalizedDesc = "Row and bomb tokens.", LocalizedPrice = "$2.49", CurrencyCode = "USD", LocalizedPriceValue = 2.49 },
	{ ProductID = "bms.bundle.gate", LocalizedTitle = "Gate bundle", LocalizedDesc = "Turns, wild tokens and a gate key.", LocalizedPrice = "$3.99", CurrencyCode = "USD", LocalizedPriceValue = 3.99 },
}
