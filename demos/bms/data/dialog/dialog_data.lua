-- How dialog scenes are laid out: the panel and its bubbles, where the
-- character slots stand, and how answers are offered.
DialogData = {
	Panel = "dialog",
	TextBubble = "dialog_text",
	OptionBubble = "dialog_options",
	UIAnimation = "dialog_in",
	CharacterWidget = "dialog_character",
	TextTitle = "dialog_title",
	SlotC = 2,
	Slot1 = { 0.18, 0.62 },
	Slot2 = { 0.82, 0.62 },
	OptionType = "widget",
	OptionWidget = "dialog_option",
	OptionC = 2,
	ClickAnywhere = true,
	ResizeBubble = true,
}
