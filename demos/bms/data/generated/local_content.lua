Paks =
{
	{
		ID = "Saltmarsh",
		DescriptionEn = "The Saltmarsh: reed islands east of Brindlemoor",
		Exclude = 0,
		Type = "MapRegion",
		Archives =
		{
			{
				Path = "saltmarsh.arc",
				Crc32 = 0,
				Size = 0,
				Expand = 0,
				DeployOnServer = 1,
			},
		},
	},
	{
		ID = "SaltmarshNotes",
		DescriptionEn = "Field notes of the reed cutters",
		Exclude = 1,
		Archives =
		{
			{
				Path = "saltmarsh_notes.arc",
				Crc32 = 0,
				Size = 0,
				Expand = 1,
				DeployOnServer = 0,
			},
		},
	},
}
