-- The credits as they scroll: "#" starts a big header, "*" a small one; a
-- line ending in [tag] shows only while that version tag is active, [!tag]
-- only while it is not. A line may be a text key of the string tables.
CREDITS = {
	"#Brindlemoor Saga",
	"",
	"*Made by",
	"The Vendrel lantern crew",
	"",
	"*Board and puzzles",
	"Odile Farrow",
	"Benedek Thorn",
	"",
	"*Pictures and sounds",
	"Drawn and played by our own little machines",
	"",
	"*Playtesters",
	"The Fernhollow reading circle",
	"The first ferry's passengers[!ce]",
	"The collectors' night watch[ce]",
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
