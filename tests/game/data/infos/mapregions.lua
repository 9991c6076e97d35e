MapRegions =
{
	{ Name = "Meadow", RegionID = 1, Clouds = "cloud_a, cloud_b|cloud_c", CloudsPrefix = "meadow_cloud_",
	  MapMusicTheme = "map_meadow", IngameMusicTheme = "game_meadow", RequiredContentPak = "pak_one",
	  WalkableTileWellFx = "effect_moss", FirstLevelID = 1, LastLevelID = 10 },
	{ Name = "Fen", RegionID = 1 },
	{ RegionID = 2, Clouds = "lost" },
}
