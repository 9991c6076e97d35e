-- Board objects that produce walkers.
Spawner =
{
	{
		Name = "beetle_burrow", Spawn = "mossbeetle", SpawnC = 1, SpawnInterval = 3.0, SpawnRange = 4.0,
		IdleImg = "burrow_idle", LaunchImg = "burrow_launch", BusyImg = "burrow_busy", SpawnSFX = "burrow_dig",
	},
}
