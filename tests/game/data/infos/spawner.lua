Spawner =
{
	{ Name = "nest" },
	{ Name = "burrow", Spawn = "beetle", SpawnC = 3, SpawnInterval = 2.5, SpawnRange = 7, IdleImg = "burrow_idle",
	  LaunchImg = "burrow_launch", BusyImg = "burrow_busy", SpawnSFX = "dig", SpawnVideo = "dig_video",
	  Width = 2, Height = 3, IsEgg = true },
	{ Spawn = "beetle" },
}
