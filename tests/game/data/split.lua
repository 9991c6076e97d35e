-- The sample world map in two sections: Fernhollow with the gate and the
-- first Ashmire level, then Ashmire from the gate's column on. Level 4 stands
-- in both, so only the first lists it. Sound patterns go to files of their own.
Options =
{
	TargetPath = "packs/",
	SeparatePakForSound = true,
}

MapSections =
{
	{
		InputMapName = "map/map.lua",
		OutputMapName = "map/map_fernhollow.lua",
		OutputPakDescFile = "fernhollow.lua",
		RemoveCloudsID = "ash_cloud",
		StartTile = 0,
		EndTile = 2,
		ExtraResources =
		{
			{ Type = "cutscene", Name = "opening" },
			{ Type = "character", Name = "keeper" },
			{ Type = "tileset", Name = "moss" },
			{ Type = "image", Name = "hero_idle" },
			{ Type = "vanim", Name = "vanim/flag.va1" },
			{ Type = "script", Name = "infos/LevelData.lua" },
			{ Type = "readme", Name = "infos/about.txt" },
			-- Listed already: the cutscene's scene holds the sprite.
			{ Type = "image", Name = "mouth" },
		},
		TileOverrides =
		{
			{ X = 1, Y = 1, Image = "map/tile_ash.png" },
			-- No map tile stands there: written as a tile of its own.
			{ X = 2, Y = 3, Image = "map/tile_forest.png" },
		},
	},
	{
		InputMapName = "map/map.lua",
		OutputMapName = "map/map_ashmire.lua",
		OutputPakDescFile = "ashmire.lua",
		StartTile = 2,
		EndTile = 4,
		ExtraResources =
		{
			{ Type = "character", Name = "keeper" },
			{ Type = "image", Name = "map/cloud_wisp.png" },
		},
	},
}
