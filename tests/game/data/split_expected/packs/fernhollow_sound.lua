fernhollow_sound = 
{
	{
		Pattern = "sounds/walker_*",
	},
	{
		Pattern = "music/game_fernhollow*",
	},
	{
		Pattern = "music/map_fernhollow*",
	},
	{
		Pattern = "music/game_ashmire*",
	},
	{
		Pattern = "music/map_ashmire*",
	},
	{
		Pattern = "sounds/keeper*",
	},
}
return fernhollow_sound
