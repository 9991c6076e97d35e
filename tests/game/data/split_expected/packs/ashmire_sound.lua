ashmire_sound = 
{
	{
		Pattern = "sounds/walker_*",
	},
}
return ashmire_sound
