-- What a block's states play (the *Fx keys of infos/wxblock.lua): particle
-- systems as "name[count]" (the name of an effects/*.p2d file, without its
-- folder or extension), sprite, vector-animation and video effects as lists,
-- and sounds of the sound bank, one of which is picked each time.
WXBlockEffect = {
  { Name = "token_land", SoundFX = "click" },
  { Name = "token_burst", Particles = "firework[2]", SoundFX = "pop|match" },
}
