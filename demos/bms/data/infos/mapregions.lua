-- The regions of the world map: their level ranges, clouds and music.
MapRegions =
{
	{
		Name = "fernhollow", RegionID = 1, Clouds = "cloud_fern_a, cloud_fern_b", CloudsPrefix = "fern_cloud_",
		MapMusicTheme = "map_fernhollow", IngameMusicTheme = "game_fernhollow",
		FirstLevelID = 1, LastLevelID = 3,
	},
	{
		Name = "ashmire", RegionID = 2, Clouds = "cloud_ash_a|cloud_ash_b", CloudsPrefix = "ash_cloud_",
		MapMusicTheme = "map_ashmire", IngameMusicTheme = "game_ashmire",
		WalkableTileWellFx = "effect_ember_path", FirstLevelID = 4, LastLevelID = 7,
	},
	{
		Name = "thornwood", RegionID = 3, CloudsPrefix = "thorn_cloud_",
		MapMusicTheme = "map_fernhollow", IngameMusicTheme = "game_fernhollow",
		FirstLevelID = 9, LastLevelID = 11,
	},
	{
		-- Reed islands past Morvane's Hall, levels 901 to 903: their boards come in
		-- the content pack "Saltmarsh", offered half way through the Thornwood so
		-- that it is there by the road's end; until it is installed their waypoints
		-- stay off the map. Its themes are the Thornwood's, as levels outside every
		-- region (the expert levels) take them from the region of the highest levels.
		Name = "saltmarsh", RegionID = 4, CloudsPrefix = "salt_cloud_",
		MapMusicTheme = "map_fernhollow", IngameMusicTheme = "game_fernhollow",
		RequiredContentPak = "Saltmarsh", FirstLevelID = 901, LastLevelID = 903,
	},
	{
		-- The final level alone: record 8, last on the road.
		Name = "morvane", RegionID = 5, CloudsPrefix = "morvane_cloud_",
		MapMusicTheme = "map_ashmire", IngameMusicTheme = "game_ashmire",
		FirstLevelID = 8, LastLevelID = 8,
	},
}
