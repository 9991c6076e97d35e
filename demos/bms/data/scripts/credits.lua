-- The credits as they scroll: "#" starts a big header, "*" a small one; a
-- line ending in [tag] shows only while that version tag is active, [!tag]
-- only while it is not. Each line is a key of the string tables, so every
-- language shows its own credits.
CREDITS = {
	"#GAME_TITLE",
	"",
	"*CREDITS_MADE_BY",
	"CREDITS_MADE_BY_1",
	"",
	"*CREDITS_BOARDS",
	"CREDITS_BOARDS_1",
	"CREDITS_BOARDS_2",
	"",
	"*CREDITS_PICTURES",
	"CREDITS_PICTURES_1",
	"",
	"*CREDITS_TESTERS",
	"CREDITS_TESTERS_1",
	"CREDITS_TESTERS_2[!ce]",
	"CREDITS_TESTERS_CE[ce]",
	"",
	"THANK_YOU_GAMENAME_TXT",
	"",
	"",
}

FONTS = {
	BigHeader = { Font = "Title", Scale = 1.0, Color = { 1, 0.85, 0.4, 1 } },
	SmallHeader = { Font = "Button", Scale = 0.9, Color = { 0.75, 0.9, 1, 1 } },
	Default = { Font = "Default", Scale = 1.0, Color = { 1, 1, 1, 1 } },
}

AUDIO = {
	Sting = "sting_hush",
	Music = "theme_main",
}
