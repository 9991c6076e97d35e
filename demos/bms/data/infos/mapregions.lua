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
		-- The final level alone: record 8, last on the road.
		Name = "morvane", RegionID = 4, CloudsPrefix = "morvane_cloud_",
		MapMusicTheme = "map_ashmire", IngameMusicTheme = "game_ashmire",
		FirstLevelID = 8, LastLevelID = 8,
	},
}
