ashmire_sound = 
{
	{
		Pattern = "sounds/chief_*",
	},
}
return ashmire_sound
