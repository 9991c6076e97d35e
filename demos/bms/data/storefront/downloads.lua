-- Files the download queue keeps up to date in the user's download folder.
-- The content server's address is a placeholder: no transfer runs in this game.
Downloads =
{
	{
		Name = "SaltmarshRegion",
		DownloadURL = "https://content.invalid/kl3/saltmarsh.arc",
		DownloadDest = "saltmarsh.arc",
		CheckUpdates = true,
	},
	{
		Name = "SaltmarshNotes",
		DownloadURL = "https://content.invalid/kl3/saltmarsh_notes.arc",
		IsHidden = true,
		CheckUpdates = false,
		ExtractWhenDone = true,
	},
}
