-- Dialog scenes: who stands in which slot, what the bubble says, whose voice
-- speaks (the slot number in brackets) and the answers on offer.
DialogScene = {
	{
		Name = "ferry_landing",
		Slot1 = "tamsin", Animation1 = "wave", Priority1 = 1,
		Slot2 = "bramble", Animation2 = "croak", Type2 = "critter",
		TextTitle = "Tamsin",
		TextBubble = "The ferry has gone. We walk from here.",
		Voiceover = "opening_words[1]",
		OffsetX = 40, OffsetY = -20,
		OptionText1 = "Lead the way.", OptionAction1 = "close",
		OptionText2 = "Wait for the next one.", OptionAction2 = "repeat", OptionCondition2 = "ferry_seen",
		WidgetVisibilities = "dialog_map_button[0], dialog_title",
		Parameters = "pause[1.5],mood['calm']",
	},
	{
		Name = "toad_alone",
		Slot2 = "bramble", Animation2 = "croak", Type2 = "critter",
		TextBubble = "Croak.",
		Voiceover = "opening_words",
		OptionText1 = "...",
	},
}
