-- Files the download queue keeps up to date in the user's download folder.
-- The addresses are relative to the download-list address of the game's
-- settings (DownloadListUrl, KL3_DOWNLOAD_LIST_URL); without one, as in the
-- release, nothing here is fetched.
Downloads =
{
	{
		Name = "SaltmarshRegion",
		DownloadURL = "kl3/saltmarsh.arc",
		DownloadDest = "saltmarsh.arc",
		CheckUpdates = true,
	},
	{
		Name = "SaltmarshNotes",
		DownloadURL = "kl3/saltmarsh_notes.arc",
		IsHidden = true,
		CheckUpdates = false,
		ExtractWhenDone = true,
	},
}
