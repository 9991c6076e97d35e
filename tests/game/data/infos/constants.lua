Constants =
{
	{ Name = "MAX_LIVES", Data = 7 },
	{ Name = "BASE_URL", ValueStr = "https://file.override.example/vendrel/" },
	{ Name = "NOT_A_GAME_CONSTANT", Data = 3 },
}
