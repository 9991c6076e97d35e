-- Board objects that produce walkers. A block names its record in brackets
-- after "spawn" in its base type; its countdown starts at SpawnInterval and
-- falls by one on each move that kills a block within SpawnRange of it.
Spawner =
{
	{
		Name = "beetle_burrow", Spawn = "mossbeetle", SpawnC = 1, SpawnInterval = 3.0, SpawnRange = 4.0,
		IdleImg = "burrow_idle", LaunchImg = "burrow_launch", BusyImg = "burrow_busy", SpawnSFX = "burrow_dig",
	},
	-- An imp nest: two imps every third move with kills around it, resting
	-- while both are still out.
	{
		Name = "imp_nest", Spawn = "imp", SpawnC = 2, SpawnInterval = 3.0, SpawnRange = 3.0,
		IdleImg = "nest_idle", LaunchImg = "nest_launch", BusyImg = "nest_busy", SpawnSFX = "mage_appear",
	},
	-- An imp egg: hatches one imp after two moves with kills nearby, then cracks and is gone.
	{
		Name = "imp_egg", Spawn = "imp", SpawnC = 1, SpawnInterval = 2.0, SpawnRange = 2.0, IsEgg = true,
		IdleImg = "egg_idle", BusyImg = "egg_crack", SpawnSFX = "mage_appear",
	},
	-- A spider egg, laid by the spider boss: one spider after two moves with kills nearby.
	{
		Name = "spider_egg", Spawn = "spider", SpawnC = 1, SpawnInterval = 2.0, SpawnRange = 2.0, IsEgg = true,
		IdleImg = "spider_egg_idle", BusyImg = "egg_crack", SpawnSFX = "mage_appear",
	},
}
