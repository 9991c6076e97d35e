ashmire_sound = 
{
}
return ashmire_sound
