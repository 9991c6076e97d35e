SoundMap =
{
	{ Name = "theme_main", Type = "MUSIC" },
	{ Name = "theme_loading", Type = "music" },
	{ Name = "fanfare", Type = "sting" },
	{ Name = "hush", Type = "Sting_Pause" },
	{ Name = "rain", Type = "loop" },
	{ Name = "wind", Type = "loop" },
	{ Name = "fx_wild", Type = "unique" },
	{ Name = "portal_open", Type = "interrupt" },
	{ Name = "thunder", Type = "boom" },
	{ Name = "Theme_Main", Type = "music" },
	{ Name = "/etc/passwd", Type = "music" },
	{ Name = "c:drive", Type = "sting" },
	{ Type = "music" },
	"not a table",
}
